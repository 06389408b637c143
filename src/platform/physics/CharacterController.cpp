#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

WorldBox CharacterController::worldBox() const {
    const Transform& t = transform();
    Vec3 s = t.lossyScale();
    float across = std::max(std::fabs(s.x), std::fabs(s.z));
    float r = radius * across;
    float halfHeight = std::max(height * 0.5f * std::fabs(s.y), r);
    return WorldBox::aligned(t.transformPoint(center), {r, halfHeight, r});
}

LocalShape CharacterController::localShape() const {
    return {center, {2 * radius, height, 2 * radius}};
}

void CharacterController::Move(Vec3 motion) {
    if (!isActiveAndEnabled()) return;
    PhysicsWorld& physics = world().system<PhysicsWorld>();
    // Its own object's solids never stop it; nor do those of a body it rides on. Under no
    // body, the rest of its scene root (the ground, walls) does.
    const GameObject* own = PhysicsWorld::bodyGroupOf(gameObject());
    if (own == PhysicsWorld::rootOf(gameObject())) own = &gameObject();
    MoveResult r = physics.moveShape(bounds(), motion, own);
    if (r.applied != Vec3{}) transform().setPosition(transform().position() + r.applied);
    grounded_ = r.below;
}

bool CharacterController::SimpleMove(Vec3 speed) {
    if (!isActiveAndEnabled()) return false;
    float dt = world().time().deltaTime;
    if (grounded_) verticalSpeed_ = 0;
    verticalSpeed_ -= Physics::gravity * dt;
    Move({speed.x * dt, verticalSpeed_ * dt, speed.z * dt});
    if (grounded_) verticalSpeed_ = 0;
    return grounded_;
}

}  // namespace platform
