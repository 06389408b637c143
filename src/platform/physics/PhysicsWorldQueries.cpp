// PhysicsWorld: ray casts, overlap tests and moving boxes among solids, through the
// broadphase and by brute force. Both forms run the same per-collider tests (testRay,
// testOverlap) and the same tie rule, so they agree to the bit; the broadphase only decides
// which colliders get tested.
#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

// A walk takes a fresh number and marks each slot it meets with it, so a collider listed in
// several cells is tested once and the marks need no clearing between walks.
uint32_t PhysicsWorld::nextStamp() {
    if (++stamp_ == 0) {  // wrapped: forget every old mark
        std::fill(stamps_.begin(), stamps_.end(), 0);
        // Zero is skipped because the cleared marks hold it: a walk stamped 0 would take every
        // slot as already met.
        stamp_ = 1;
    }
    return stamp_;
}

// Ray casts ------------------------------------------------------------------------------------

void PhysicsWorld::testRay(uint32_t slot, const Ray& ray, float maxDistance, Best& best, bool checkAlive) {
    ++stats_.candidates;
    const Hot& h = hot_[slot];
    if (!(h.flags & kCounting)) return;
    float t;
    bool hit = (h.flags & kAligned) ? WorldBox::raycastBounds(ray, h.bounds, maxDistance, t)
                                    : entries_[slot].box.raycast(ray, maxDistance, t);
    if (!hit) return;
    // On equal distances the lower `order` wins, so the result does not depend on which cell
    // listed a slot first. With hits at 5.0 from orders 7 and 3, order 3 is kept whichever is
    // tested first.
    if (best.slot != kNone) {
        if (t > best.distance) return;
        if (t == best.distance && entries_[slot].order > entries_[best.slot].order) return;
    }
    // Checked last, so only a hit that would take the lead has to look at its collider. A dead one
    // is dropped here and the previous best stays.
    if (checkAlive && !entries_[slot].collider->alive()) return;
    best = {t, slot};
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance) {
    syncMoved();
    return castRay(origin, direction, hit, maxDistance, false);
}

bool PhysicsWorld::raycastBruteForce(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance) {
    syncMoved();
    return castRay(origin, direction, hit, maxDistance, true);
}

bool PhysicsWorld::castRay(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, bool bruteForce) {
    stats_ = {};
    hit = RaycastHit{};
    Vec3 d = direction.normalized();
    // The negated comparison refuses a NaN distance as well as a negative one. Zero is allowed and
    // can only hit a surface the origin lies on. `hit` has been reset by now, so a miss never
    // leaves an older result in it.
    if (d == Vec3{} || !(maxDistance >= 0)) return false;
    Ray ray(origin, d);
    // Colliders destroyed this frame are still registered until the end of the frame. They
    // are rare, so the walk does not look at liveness; only if its winner turns out dead is
    // the cast repeated with the check on.
    Best best = walkRay(ray, maxDistance, bruteForce, false);
    // The first walk cannot simply be continued: it may have ended early because of the dead hit.
    // With a dead collider at 3 and a live one at 50, the cell holding the second may not have
    // been visited. The repeat takes its own stamp, so it meets every slot anew, and its work adds
    // to the same stats.
    if (best.slot != kNone && !entries_[best.slot].collider->alive())
        best = walkRay(ray, maxDistance, bruteForce, true);
    if (best.slot == kNone) return false;
    const Entry& e = entries_[best.slot];
    hit.distance = best.distance;
    hit.point = ray.at(best.distance);
    hit.collider = e.collider;
    hit.gameObject = &e.collider->gameObject();
    return true;
}

PhysicsWorld::Best PhysicsWorld::walkRay(const Ray& ray, float maxDistance, bool bruteForce,
                                         bool checkAlive) {
    Best best;
    if (bruteForce) {
        for (uint32_t slot = 0; slot < entries_.size(); ++slot)
            if (hot_[slot].flags & kUsed) testRay(slot, ray, maxDistance, best, checkAlive);
        return best;
    }
    uint32_t stamp = nextStamp();
    auto visit = [&](const std::vector<uint32_t>& list) {
        for (uint32_t slot : list) {
            if (stamps_[slot] == stamp) continue;
            stamps_[slot] = stamp;
            testRay(slot, ray, maxDistance, best, checkAlive);
        }
    };
    // These colliders are kept apart from the cells, so they are tested whichever cells the ray
    // crosses. A hit among them can also end the walk below early.
    visit(grid_.wide());
    // Walk the cells from the origin's towards the end's (the end widened a hair against
    // rounding). Colliders not met yet lie wholly beyond the next cell boundary, so none of
    // them can be hit before it: once that boundary is further than the best hit (with a
    // margin for the rounding of turned boxes), the walk ends.
    const Vec3 o = ray.origin;
    const float dz = ray.direction.z;
    int c0 = BroadphaseGrid::cellOf(o.z);
    // Such a ray stays in one cell. It needs its own branch because `inverse.z` is 0 here and
    // would turn every boundary distance into 0. The range check keeps `cell` from being asked for
    // one outside the grid.
    if (dz == 0) {
        if (c0 >= grid_.firstCell() && c0 <= grid_.lastCell()) {
            ++stats_.cells;
            visit(grid_.cell(c0));
        }
        return best;
    }
    float endZ = o.z + dz * maxDistance;
    // The slack grows with the numbers involved, as float rounding does: for endZ 100 and
    // maxDistance 100 it is about 0.002.
    float slack = 1e-5f * (std::fabs(endZ) + maxDistance) + 1e-5f;
    auto margin = [&] { return best.distance + 1e-4f * (1.0f + best.distance); };
    if (dz > 0) {
        // A ray that starts before the first cell begins there; one that starts past the last gets
        // from > to and visits no cell.
        int from = std::max(c0, grid_.firstCell());
        int to = std::min(BroadphaseGrid::cellOf(endZ + slack), grid_.lastCell());
        for (int c = from; c <= to; ++c) {
            ++stats_.cells;
            visit(grid_.cell(c));
            // Multiplying by `inverse.z` turns an offset along z into a distance along the ray.
            // With the origin at z 0, dz 0.5 and the boundary at z 10, that distance is 20: a best
            // hit at 15 (margin 15.0016) ends the walk, one at 20 does not.
            if (best.slot != kNone && (BroadphaseGrid::cellStart(c + 1) - o.z) * ray.inverse.z > margin())
                break;
        }
    } else {
        int from = std::min(c0, grid_.lastCell());
        int to = std::max(BroadphaseGrid::cellOf(endZ - slack), grid_.firstCell());
        for (int c = from; c >= to; --c) {
            ++stats_.cells;
            visit(grid_.cell(c));
            // Going down, the boundary ahead is the start of cell c itself. The offset and
            // `inverse.z` are both negative, so the distance comes out positive.
            if (best.slot != kNone && (BroadphaseGrid::cellStart(c) - o.z) * ray.inverse.z > margin()) break;
        }
    }
    return best;
}

// Overlap tests --------------------------------------------------------------------------------

void PhysicsWorld::testOverlap(uint32_t slot, const WorldBox& query, bool triggersOnly) {
    ++stats_.candidates;
    const Hot& h = hot_[slot];
    // The enclosing bounds are compared first, so the costlier test of turned boxes runs only on
    // near candidates.
    if (!(h.flags & kCounting) || !h.bounds.intersects(query.bounds())) return;
    const Entry& e = entries_[slot];
    if (!e.box.overlaps(query)) return;
    if (triggersOnly && !e.collider->isTrigger) return;
    if (!e.collider->alive()) return;
    overlapScratch_.emplace_back(e.order, e.collider);
}

void PhysicsWorld::collectOverlaps(Vec3 center, Vec3 halfExtents, Quat orientation, bool triggersOnly,
                                   bool bruteForce, std::vector<Collider*>& out) {
    syncMoved();
    stats_ = {};
    out.clear();
    overlapScratch_.clear();
    // Signs are dropped: half extents (-1, 2, 3) ask about the same box as (1, 2, 3).
    Vec3 half{std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
    WorldBox query = orientation == Quat::identity() ? WorldBox::aligned(center, half)
                                                     : WorldBox::oriented(center, half, orientation);
    if (bruteForce) {
        for (uint32_t slot = 0; slot < entries_.size(); ++slot)
            if (hot_[slot].flags & kUsed) testOverlap(slot, query, triggersOnly);
    } else {
        forCellsOf(query.bounds(), nextStamp(),
                   [&](uint32_t slot) { testOverlap(slot, query, triggersOnly); });
    }
    // Cells yield colliders in another sequence than the slot loop; sorting by `order` gives both
    // forms the same list.
    std::sort(overlapScratch_.begin(), overlapScratch_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& f : overlapScratch_) out.push_back(f.second);
}

std::vector<Collider*> PhysicsWorld::overlapBox(Vec3 center, Vec3 halfExtents, Quat orientation,
                                                bool triggersOnly) {
    std::vector<Collider*> out;
    collectOverlaps(center, halfExtents, orientation, triggersOnly, false, out);
    return out;
}

// Replaces the contents of `out` instead of adding to them, so a caller can keep one vector for
// many queries.
size_t PhysicsWorld::overlapBox(Vec3 center, Vec3 halfExtents, Quat orientation, bool triggersOnly,
                                std::vector<Collider*>& out) {
    collectOverlaps(center, halfExtents, orientation, triggersOnly, false, out);
    return out.size();
}

std::vector<Collider*> PhysicsWorld::overlapBoxBruteForce(Vec3 center, Vec3 halfExtents, Quat orientation,
                                                          bool triggersOnly) {
    std::vector<Collider*> out;
    collectOverlaps(center, halfExtents, orientation, triggersOnly, true, out);
    return out;
}

// Moving among solids -------------------------------------------------------------------------

void PhysicsWorld::gatherSolids(const Bounds& region, const GameObject* ownRoot, std::vector<Bounds>& out) {
    auto& found = solidScratch_;
    found.clear();
    forCellsOf(region, nextStamp(), [&](uint32_t slot) {
        const Hot& h = hot_[slot];
        if (!(h.flags & kCounting) || !h.bounds.intersects(region)) return;
        const Entry& e = entries_[slot];
        if (e.collider->isTrigger || !e.collider->alive()) return;
        // Skips solids on `ownRoot` or anywhere below it, so a shape is not stopped by its own
        // colliders. A null `ownRoot` matches nothing and excludes none.
        for (const GameObject* o = e.object; o; o = o->parent())
            if (o == ownRoot) return;
        // Only the bounds are passed on, so a turned box obstructs as the axis-aligned box around
        // it.
        found.emplace_back(e.order, h.bounds);
    });
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    out.clear();
    for (auto& f : found) out.push_back(f.second);
}

// Sweeps the shape along the motion, then pushes it out of whatever it still overlaps. Both steps
// use one list of solids, gathered once.
MoveResult PhysicsWorld::moveShape(const Bounds& shape, Vec3 motion, const GameObject* ownRoot) {
    syncMoved();
    // The region spans the start, the end and a few skins around them, so that solids just beside
    // the path are in the list too.
    Bounds region = shape.merged(shape.translated(motion)).expanded(4 * MotionSolver::kSkin);
    std::vector<Bounds> solids;
    gatherSolids(region, ownRoot, solids);
    MoveResult r = MotionSolver::sweep(shape, motion, solids);
    int pushed[3];
    Vec3 push = MotionSolver::depenetrate(shape.translated(r.applied), solids, pushed);
    // The push counts as part of the move, so `applied` can be nonzero even for zero motion when
    // the shape starts inside a solid.
    r.applied += push;
    for (int a = 0; a < 3; ++a)
        if (pushed[a]) r.blocked[a] = true;
    // The sign tells the side: a push up means the solid was underneath, a push down that it was
    // overhead.
    if (pushed[1] > 0) r.below = true;
    if (pushed[1] < 0) r.above = true;
    return r;
}

}  // namespace platform
