#pragma once
// An axis-aligned box in world space, given by its corners. The broadphase bins these along
// z; bodies and character controllers collide with solids through them.
#include <algorithm>

#include "platform/math/Vec.h"

namespace platform {

struct Bounds {
    Vec3 min{};
    Vec3 max{};

    static Bounds fromCenter(Vec3 center, Vec3 halfExtents) {
        return {center - halfExtents, center + halfExtents};
    }
    static Bounds point(Vec3 p) { return {p, p}; }

    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    Vec3 size() const { return max - min; }

    // Touching boxes intersect.
    bool intersects(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
    bool contains(Vec3 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
    Bounds translated(Vec3 d) const { return {min + d, max + d}; }
    Bounds expanded(float by) const { return {min - Vec3{by, by, by}, max + Vec3{by, by, by}}; }
    Bounds merged(const Bounds& o) const {
        return {{std::min(min.x, o.min.x), std::min(min.y, o.min.y), std::min(min.z, o.min.z)},
                {std::max(max.x, o.max.x), std::max(max.y, o.max.y), std::max(max.z, o.max.z)}};
    }
    bool operator==(const Bounds&) const = default;
};

}  // namespace platform
