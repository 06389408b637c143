/*
 * Keeps a tree of boxes over the bounding spheres of the cull volumes, and per parent the child
 * indices to visit. Control runs from refresh(), which picks a full rebuild, a refit of the
 * spheres or nothing, to look(), which walks the tree and fills each group's seen list, and then
 * to group(), which hands the result out. Entries, groups and nodes refer to one another by index,
 * so refresh() must come before look() whenever the world may have changed.
 */
#include "platform/window/CullIndex.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/scene/CullVolume.h"

namespace platform::window {

using platform::GameObject;
using platform::Vec3;

namespace {

constexpr int kLeafSize = 4;

float axisOf(Vec3 v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// Whether the camera may see something inside the box: outside none of the planes, with a
// little slack for rounding (a box let through is tested again volume by volume).
bool boxInView(const ViewPlanes& planes, Vec3 lo, Vec3 hi) {
    // For each plane the test takes the one corner farthest along the plane's normal; if even that
    // lies outside, the whole box does. With the plane (1, 0, 0, -5) and a box from x = 1 to 4,
    // the corner x = 4 gives -1, far below the slack of -0.0009, so the box is dropped. The slack
    // grows with the size of the summed terms, as rounding errors do.
    for (const auto& pl : planes) {
        const float x = pl[0] >= 0 ? hi.x : lo.x;
        const float y = pl[1] >= 0 ? hi.y : lo.y;
        const float z = pl[2] >= 0 ? hi.z : lo.z;
        const float reach =
            std::fabs(pl[0] * x) + std::fabs(pl[1] * y) + std::fabs(pl[2] * z) + std::fabs(pl[3]);
        if (pl[0] * x + pl[1] * y + pl[2] * z + pl[3] < -1e-4f * reach) return false;
    }
    return true;
}

}  // namespace

Mat4 localMatrix(const platform::Transform& t) {
    return Mat4::trs(t.localPosition(), t.localRotation(), t.localScale());
}

void CullIndex::refresh(const platform::World& world) {
    // The three versions start at the largest uint64_t and world_ at null, so the first call takes
    // the rebuild. A rebuild ends in its own refit, which is why a changed pose is only looked at
    // when nothing else changed.
    if (&world != world_ || world.structureVersion() != structure_ ||
        platform::CullVolume::version() != volumes_) {
        rebuild(world);
    } else if (world.watchedPoseVersion() != poses_) {
        refit();
    }
    poses_ = world.watchedPoseVersion();
}

void CullIndex::rebuild(const platform::World& world) {
    ++rebuilds_;
    world_ = &world;
    structure_ = world.structureVersion();
    volumes_ = platform::CullVolume::version();
    entries_.clear();
    groups_.clear();
    groupOf_.clear();
    touched_.clear();
    std::unordered_map<const GameObject*, int> entryOf;
    for (platform::Component* c : world.componentsOfType<platform::CullVolume>()) {
        const auto* volume = static_cast<const platform::CullVolume*>(c);
        const GameObject& o = volume->gameObject();
        // The walk heeds an object's first live volume only.
        if (!volume->inEffect() || !o.alive() || o.GetComponent<platform::CullVolume>() != volume) continue;
        // The number of groups before the insertion is the index the new group will get, so map
        // and vector stay in step. A root object has a null parent, which is an ordinary key here
        // and gathers all the roots in one group.
        auto [g, fresh] = groupOf_.try_emplace(o.parent(), static_cast<int>(groups_.size()));
        if (fresh) groups_.emplace_back();
        entryOf.emplace(&o, static_cast<int>(entries_.size()));
        entries_.push_back({.object = &o,
                            .volume = volume,
                            .group = g->second,
                            .childIndex = -1,
                            .center = {},
                            .radius = 0});
    }
    // Child indices can be filled in only now, when every entry is known. With three children of
    // which the second has a volume in effect, always becomes {0, 2}, culled 1, and that entry's
    // childIndex 1. Counting i upwards is what keeps always ascending.
    for (auto [parent, gi] : groupOf_) {
        Group& g = groups_[static_cast<size_t>(gi)];
        g.childCount = parent ? parent->childCount() : static_cast<int>(world.roots().size());
        for (int i = 0; i < g.childCount; ++i) {
            const GameObject* child = parent ? parent->child(i) : world.roots()[static_cast<size_t>(i)].get();
            auto e = entryOf.find(child);
            if (e == entryOf.end()) {
                g.always.push_back(i);
            } else {
                entries_[static_cast<size_t>(e->second)].childIndex = i;
                ++g.culled;
            }
        }
    }
    refit();
}

// Recurses to the root and remembers each matrix, so an ancestor shared by many volumes is worked
// out once per refit. The returned reference stays good while more matrices are added, because an
// unordered_map does not move its elements when it grows.
const Mat4& CullIndex::worldMatrix(const GameObject* o) {
    auto it = matrices_.find(o);
    if (it != matrices_.end()) return it->second;
    // As the walk works it out: down from the root, each parent's matrix times the child's own.
    Mat4 m = (o->parent() ? worldMatrix(o->parent()) : Mat4::identity()) * localMatrix(o->transform());
    return matrices_.emplace(o, m).first->second;
}

void CullIndex::refit() {
    ++refits_;
    matrices_.clear();
    for (Entry& e : entries_) {
        // Read from right to left: the unit box is scaled to the volume's size, moved to its
        // centre, then placed in the world. An unrotated, unscaled object with a box of 2 × 2 × 1
        // gets the radius 0.5 · sqrt(4 + 4 + 1) = 1.5.
        const Mat4 m =
            worldMatrix(e.object) * Mat4::translation(e.volume->center()) * Mat4::scale(e.volume->size());
        unitBoxSphere(m, e.center, e.radius);
    }
    matrices_.clear();
    // Only order_ is shuffled while the tree is built; entries_ keeps its order, so the tree can
    // be made afresh after each move without touching the groups.
    order_.resize(entries_.size());
    for (size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<int>(i);
    nodes_.clear();
    if (!entries_.empty()) build(0, static_cast<int>(entries_.size()));
}

// Makes the node for order_[first, first + count) and everything below it, and returns its index.
// The node is addressed by index throughout, since the recursive calls grow nodes_ and may move
// its storage.
int CullIndex::build(int first, int count) {
    const int at = static_cast<int>(nodes_.size());
    nodes_.push_back({});
    Vec3 lo{}, hi{}, clo{}, chi{};
    for (int i = first; i < first + count; ++i) {
        const Entry& e = entries_[static_cast<size_t>(order_[static_cast<size_t>(i)])];
        const Vec3 r{e.radius, e.radius, e.radius};
        const bool start = i == first;
        lo = start ? e.center - r
                   : Vec3{std::min(lo.x, e.center.x - r.x), std::min(lo.y, e.center.y - r.y),
                          std::min(lo.z, e.center.z - r.z)};
        hi = start ? e.center + r
                   : Vec3{std::max(hi.x, e.center.x + r.x), std::max(hi.y, e.center.y + r.y),
                          std::max(hi.z, e.center.z + r.z)};
        clo = start ? e.center
                    : Vec3{std::min(clo.x, e.center.x), std::min(clo.y, e.center.y),
                           std::min(clo.z, e.center.z)};
        chi = start ? e.center
                    : Vec3{std::max(chi.x, e.center.x), std::max(chi.y, e.center.y),
                           std::max(chi.z, e.center.z)};
    }
    nodes_[static_cast<size_t>(at)] = {.lo = lo, .hi = hi, .first = first, .count = count, .right = -1};
    // Up to four entries stay together as a leaf. Ten entries split into 5 and 5, and each 5 into
    // leaves of 2 and 3.
    if (count <= kLeafSize) return at;
    // Split at the median along the widest spread of the centres: a balanced tree.
    const Vec3 spread = chi - clo;
    const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : spread.y >= spread.z ? 1 : 2;
    const int half = count / 2;
    auto begin = order_.begin() + first;
    // Only this node's own slice is rearranged, so the ranges of other nodes stay valid. The split
    // goes by count and not by position, so volumes with equal centres still divide and the
    // recursion ends.
    std::nth_element(begin, begin + half, begin + count, [&](int a, int b) {
        return axisOf(entries_[static_cast<size_t>(a)].center, axis) <
               axisOf(entries_[static_cast<size_t>(b)].center, axis);
    });
    // A count of 0 marks an inner node. The first half must be built straight after it, because
    // look() finds that child at this index plus one; only the second child's index is stored.
    nodes_[static_cast<size_t>(at)].count = 0;
    build(first, half);
    const int right = build(first + half, count - half);
    nodes_[static_cast<size_t>(at)].right = right;
    return at;
}

void CullIndex::look(const ViewPlanes& planes) {
    // Clears just the groups the last look filled, so the cost follows what was seen and not the
    // number of groups. A rebuild empties touched_ too, as its indices would otherwise point into
    // the old groups.
    for (int g : touched_) groups_[static_cast<size_t>(g)].seen.clear();
    touched_.clear();
    if (nodes_.empty()) return;
    // Each inner node takes one index off and puts two on, so a level adds at most one waiting
    // node. Halving an int count gives about 30 levels, well within 64.
    std::array<int, 64> stack{};
    size_t depth = 0;
    stack[depth++] = 0;
    while (depth > 0) {
        const Node& n = nodes_[static_cast<size_t>(stack[--depth])];
        if (!boxInView(planes, n.lo, n.hi)) continue;
        if (n.count == 0) {
            assert(depth + 2 <= stack.size() && "a balanced tree is shallow");
            stack[depth++] = n.right;
            stack[depth++] = static_cast<int>(&n - nodes_.data()) + 1;
            continue;
        }
        for (int i = n.first; i < n.first + n.count; ++i) {
            const Entry& e = entries_[static_cast<size_t>(order_[static_cast<size_t>(i)])];
            if (!sphereInView(planes, e.center, e.radius)) continue;
            Group& g = groups_[static_cast<size_t>(e.group)];
            // An empty seen list means this is the group's first hit in this look, so each group
            // enters touched_ once.
            if (g.seen.empty()) touched_.push_back(e.group);
            g.seen.push_back(e.childIndex);
        }
    }
    // The hits arrive in the tree's spatial order; sorting restores the order of the children.
    for (int g : touched_)
        std::sort(groups_[static_cast<size_t>(g)].seen.begin(), groups_[static_cast<size_t>(g)].seen.end());
}

// The pointer holds until the next rebuild, which discards the groups; look() changes the seen
// list behind it.
const CullIndex::Group* CullIndex::group(const GameObject* parent) const {
    if (groups_.empty()) return nullptr;
    auto it = groupOf_.find(parent);
    return it == groupOf_.end() ? nullptr : &groups_[static_cast<size_t>(it->second)];
}

}  // namespace platform::window
