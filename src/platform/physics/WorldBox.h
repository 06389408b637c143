#pragma once
// A collider's box in world space: centre, three unit axes and half extents, plus the
// axis-aligned bounds that enclose it. Boxes whose axes are the world axes take the fast
// slab test on their bounds; rotated boxes are tested in their own frame. Every query of the
// physics world, broadphase and brute force alike, goes through these functions, so both
// give the same float results.
#include "platform/math/Quat.h"
#include "platform/math/Vec.h"
#include "platform/physics/Bounds.h"

namespace platform {

// A ray with a unit direction and its per-axis reciprocals (0 where the direction is 0).
struct Ray {
    Vec3 origin{};
    Vec3 direction{};
    Vec3 inverse{};

    Ray() = default;
    Ray(Vec3 o, Vec3 unitDirection);
    Vec3 at(float distance) const { return origin + direction * distance; }
};

class WorldBox {
  public:
    WorldBox() = default;
    // A box with the world axes.
    static WorldBox aligned(Bounds b);
    static WorldBox aligned(Vec3 center, Vec3 halfExtents);
    // A box turned by a rotation; one whose axes match the world axes (within rounding)
    // becomes an aligned box with its extents swapped as the rotation says.
    static WorldBox oriented(Vec3 center, Vec3 halfExtents, Quat rotation);

    const Bounds& bounds() const { return bounds_; }
    Vec3 center() const { return center_; }
    Vec3 halfExtents() const { return half_; }
    Vec3 axis(int i) const { return axis_[i]; }
    bool isAligned() const { return aligned_; }

    // Distance along the ray to where it enters the box. No hit when the box is behind the
    // origin, further than maxDistance (a hit at exactly maxDistance counts), or when the
    // origin lies inside the box (a probe does not see the volume it starts in). An origin on
    // the surface, looking in or along it, hits at distance 0.
    bool raycast(const Ray& ray, float maxDistance, float& distance) const;
    // The same test on an axis-aligned box given by its bounds.
    static bool raycastBounds(const Ray& ray, const Bounds& b, float maxDistance, float& distance);
    // Touching boxes overlap.
    bool overlaps(const WorldBox& o) const;
    bool contains(Vec3 p) const;

  private:
    bool orientedRaycast(const Ray& ray, float maxDistance, float& distance) const;
    bool separatedOn(Vec3 axis, const WorldBox& o, Vec3 offset) const;

    Vec3 center_{};
    Vec3 half_{};
    Vec3 axis_[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};
    Bounds bounds_{};
    bool aligned_ = true;
};

}  // namespace platform
