#pragma once
// Base of every behaviour attached to a scene object. The world calls the lifecycle hooks
// in the order documented in World.h; a component only overrides the ones it needs.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/core/Ref.h"

namespace platform {

class GameObject;
class Transform;
class World;
class Sequence;
class Collider;
class Collider2D;

class Component : public Object {
public:
    Component() = default;
    // A copy starts a fresh life: not yet created, started or attached.
    Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled, not destroyed, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDestroy() {}
    // Trigger contacts, delivered whether or not the component is enabled.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnTriggerEnter2D(Collider2D&) {}

    // Delayed call of one of this component's own operations after `delay` seconds of game
    // time. It runs even while the component is disabled and is dropped if it is destroyed.
    template <class T>
    void Invoke(void (T::*op)(), float delay, std::string name);
    void CancelInvoke();
    void CancelInvoke(const std::string& name);
    bool IsInvoking(const std::string& name) const;

    // Timed sequences owned by this component.
    void StartCoroutine(Sequence sequence);
    void StopAllCoroutines();

    std::unique_ptr<Component> clone() const;

private:
    friend class GameObject;
    friend class World;
    void scheduleCall(std::function<void()> fn, float delay, std::string name);

    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool enableNotified_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool destroyQueued_ = false;
    size_t worldIndex_ = 0;
    std::unique_ptr<Component> (*cloner_)(const Component&) = nullptr;
};

template <class T>
void Component::Invoke(void (T::*op)(), float delay, std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    T* self = dynamic_cast<T*>(this);
    assert(self && "Invoke of an operation of another class");
    scheduleCall([self, op] { (self->*op)(); }, delay, std::move(name));
}

// Invoke an own operation by name: RACER_INVOKE(ShowRankPanel, 3.0f).
#define RACER_INVOKE(op, delay) \
    Invoke(&std::remove_pointer_t<decltype(this)>::op, static_cast<float>(delay), #op)

}  // namespace platform
