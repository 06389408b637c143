/*
 * Ties a body's registration to its lifetime: Awake registers it, and OnDestroy unregisters it if
 * `physics_` is set.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

void Rigidbody::Awake() {
    world().system<PhysicsWorld>().registerBody(*this);
}

void Rigidbody::OnDestroy() {
    if (physics_) physics_->unregisterBody(*this);
}

}  // namespace platform
