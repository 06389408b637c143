/*
 * Forwards the static ray casts and overlap tests to the PhysicsWorld of the current world, which
 * is looked up anew on every call.
 */
#include "platform/physics/Physics.h"

#include <cassert>

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

namespace {
PhysicsWorld& physics() {
    World* w = World::current();
    // A current world is a precondition: the check disappears under NDEBUG, and the next line
    // dereferences w either way.
    assert(w && "physics queries need a live world");
    return w->system<PhysicsWorld>();
}
}  // namespace

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance) {
    return physics().raycast(origin, direction, hit, maxDistance);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance) {
    // The caller only wants yes or no, so the hit details are dropped.
    RaycastHit hit;
    return physics().raycast(origin, direction, hit, maxDistance);
}

std::vector<Collider*> Physics::OverlapBox(Vec3 center, Vec3 halfExtents, bool triggersOnly) {
    return physics().overlapBox(center, halfExtents, Quat::identity(), triggersOnly);
}

std::vector<Collider*> Physics::OverlapBox(Vec3 center, Vec3 halfExtents, Quat orientation,
                                           bool triggersOnly) {
    return physics().overlapBox(center, halfExtents, orientation, triggersOnly);
}

}  // namespace platform
