/*
 * Passes a collider's life-cycle calls on to its world's physics system: Awake registers it, and
 * the later calls do nothing while physics_ is null, so they need no registration check.
 */
#include "platform/physics/Collider.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

void Collider::Awake() {
    world().system<PhysicsWorld>().registerCollider(*this);
}

void Collider::OnEnable() {
    if (physics_) physics_->colliderEnabled(*this, true);
}

void Collider::OnDisable() {
    if (physics_) physics_->colliderEnabled(*this, false);
}

void Collider::fieldsChanged() {
    if (physics_) physics_->colliderEdited(*this);
}

void Collider::OnDestroy() {
    if (physics_) physics_->unregisterCollider(*this);
}

}  // namespace platform
