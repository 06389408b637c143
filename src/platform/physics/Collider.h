#pragma once
// Base of the 3-D colliders. A collider takes part in ray casts, overlap tests, trigger
// contacts and solid collision only while it counts: alive, enabled and its object active in
// the hierarchy. It registers with the physics world when created (Awake) and leaves it when
// destroyed; enabling and disabling it (or showing and hiding its object) is pushed to the
// physics world at once, so a hidden collider is never hit, and a disabled one ends its
// contacts silently.
//
// `isTrigger` is read live: switching it at run time turns a solid into a trigger volume (bodies
// pass through it) and back.
#include "platform/core/Component.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/WorldBox.h"

namespace platform {

class PhysicsWorld;

// The local description of a collider's box: centre and full size in the object's space.
// The physics world keeps a copy to notice edits to a collider's fields.
struct LocalShape {
    Vec3 center{};
    Vec3 size{};
    bool operator==(const LocalShape&) const = default;
};

class Collider : public Component {
  public:
    bool isTrigger = false;

    Collider() = default;
    // A copy is a new collider: it registers on its own when created.
    Collider(const Collider& o) : Component(o), isTrigger(o.isTrigger) {}

    // The box in world space as the transform places it now.
    virtual WorldBox worldBox() const = 0;
    virtual LocalShape localShape() const = 0;
    Bounds bounds() const { return worldBox().bounds(); }

    // Alive, enabled and active in the hierarchy.
    bool counts() const { return isActiveAndEnabled(); }

    // The physics world reads a collider's fields (centre, size) when it is created, shown or
    // enabled, and when its transform or an ancestor's changes. Code that edits the fields of
    // a collider that has been through a physics step calls this; the next step reads them.
    void fieldsChanged();

    void Awake() final;
    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

  private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;
    int slot_ = -1;
};

}  // namespace platform
