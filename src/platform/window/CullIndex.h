#pragma once
// Where the world's cull volumes in effect lie, kept between frames, so that gathering the 3-D
// view visits only the subtrees the camera may see: a frame costs the volumes in view and a
// walk down a tree of boxes around them, not the volumes out of view.
//
// The index is worked out again when the world's structure changes or a volume comes into or
// out of effect or has its box set (CullVolume::version); its spheres are placed again when a
// transform at or above a volume in effect changes (World::watchedPoseVersion). Each volume
// gets the sphere the gathering's own test puts around its box, by the same arithmetic, so a
// volume the index leaves out is one the walk would have left out.
//
// For each parent (nullptr: the world's roots) with a child whose volume is in effect, the
// index keeps a group: the children to visit every frame (those without a volume in effect)
// and, after `look`, the children whose volume the camera may see.
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/World.h"
#include "platform/math/Vec.h"
#include "platform/window/Mat4.h"

namespace platform {
class CullVolume;
}

namespace platform::window {

// The planes of a view, each (a, b, c, d) with a·x + b·y + c·z + d >= 0 on the inside.
using ViewPlanes = std::array<std::array<float, 4>, 6>;

// An object's matrix relative to its parent.
Mat4 localMatrix(const platform::Transform& t);
// The sphere around a placed unit box, and whether a sphere can be in view (inside every plane).
inline void unitBoxSphere(const Mat4& m, platform::Vec3& center, float& radius) {
    center = m.transformPoint({});
    radius = 0.5f * std::sqrt(m.column(0).sqrLength() + m.column(1).sqrLength() + m.column(2).sqrLength());
}
inline bool sphereInView(const ViewPlanes& planes, platform::Vec3 center, float radius) {
    for (const auto& pl : planes) {
        const float len = std::sqrt(pl[0] * pl[0] + pl[1] * pl[1] + pl[2] * pl[2]);
        if (pl[0] * center.x + pl[1] * center.y + pl[2] * center.z + pl[3] < -radius * len) return false;
    }
    return true;
}

class CullIndex {
  public:
    struct Group {
        int childCount = 0;       // the parent's children when the group was made
        std::vector<int> always;  // children visited every frame, ascending
        std::vector<int> seen;    // children whose volume the camera may see, ascending (after look)
        int culled = 0;           // children with a volume in effect
    };

    // Brings the index up to date with the world.
    void refresh(const platform::World& world);
    // Finds the volumes that may be in view of the planes.
    void look(const ViewPlanes& planes);
    // The group of a parent's children, or nullptr when none of them has a volume in effect.
    const Group* group(const platform::GameObject* parent) const;

    // How often the index was worked out again and its spheres placed again (for tests).
    long rebuilds() const { return rebuilds_; }
    long refits() const { return refits_; }

  private:
    struct Entry {
        const platform::GameObject* object;
        const platform::CullVolume* volume;
        int group;
        int childIndex;
        platform::Vec3 center;
        float radius;
    };
    struct Node {
        platform::Vec3 lo, hi;  // a box holding the spheres below
        int first, count;       // a leaf's entries in order_; count 0: an inner node
        int right;              // an inner node's second child (its first follows it)
    };

    void rebuild(const platform::World& world);
    void refit();
    int build(int first, int count);
    const Mat4& worldMatrix(const platform::GameObject* o);

    const platform::World* world_ = nullptr;
    uint64_t structure_ = ~uint64_t{0}, volumes_ = ~uint64_t{0}, poses_ = ~uint64_t{0};
    std::vector<Entry> entries_;
    std::vector<Group> groups_;
    std::unordered_map<const platform::GameObject*, int> groupOf_;
    std::vector<int> order_;  // entries, grouped by leaf
    std::vector<Node> nodes_;
    std::vector<int> touched_;  // groups with children seen in the last look
    std::unordered_map<const platform::GameObject*, Mat4> matrices_;  // scratch of refit
    long rebuilds_ = 0, refits_ = 0;
};

}  // namespace platform::window
