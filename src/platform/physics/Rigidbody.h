#pragma once
// A rigid body. Its object's colliders, and those of its descendants without a body of their
// own, move with it and count as dynamic for trigger contacts.
//
// Dynamic (gravity on, kinematic off): each physics step gravity (g = 9.81) adds to
// `velocity`, the body moves by it and comes to rest on solid colliders, sliding along them.
// As a child the body is still carried by its parent's moves; gravity and contacts act on
// top. Solid colliders of the body's own group (PhysicsWorld::bodyGroupOf: under its outermost
// rigid-body ancestor) do not stop it.
// Kinematic: the body moves only with its transform; its velocity is held at zero, so a body
// made dynamic again starts from rest. A body with gravity off and kinematic off keeps
// moving at its velocity. A disabled body, or one whose object is hidden, is not simulated.
//
// A body collides through the bounds of its solid colliders; a body with only trigger
// colliders (or none) collides as the point at its own position.
#include "platform/core/Component.h"
#include "platform/math/Vec.h"

namespace platform {

class PhysicsWorld;

class Rigidbody : public Component {
  public:
    bool useGravity = true;
    bool isKinematic = false;
    Vec3 velocity{};

    Rigidbody() = default;
    Rigidbody(const Rigidbody& o)
        : Component(o), useGravity(o.useGravity), isKinematic(o.isKinematic), velocity(o.velocity) {}

    // Simulated this step: alive, enabled, active, and neither kinematic nor without motion.
    bool isDynamic() const { return isActiveAndEnabled() && !isKinematic; }

    void Awake() final;
    void OnDestroy() final;

  private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;
};

}  // namespace platform
