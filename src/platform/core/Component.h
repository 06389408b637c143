#pragma once
// Base of every behaviour attached to a scene object. The world calls the lifecycle hooks
// in the order documented in World.h; a component only overrides the ones it needs.
#include <cstdint>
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
    uint8_t hooks_ = 15;        // which every-frame hooks the concrete class overrides (kAllHooks)
    uint8_t triggerHooks_ = 7;  // which trigger handlers it overrides (kAllTriggerHooks)
    std::unique_ptr<Component> (*cloner_)(const Component&) = nullptr;

  public:
    // The every-frame hooks a class overrides, worked out from its type, so the world calls
    // only components that have something to do.
    static constexpr uint8_t kStartHook = 1, kUpdateHook = 2, kLateUpdateHook = 4, kFixedUpdateHook = 8;
    static constexpr uint8_t kAllHooks = 15;
    template <class T>
    static constexpr uint8_t hooksOf();
    // Likewise for the trigger handlers, so contacts skip components that ignore them.
    static constexpr uint8_t kTriggerEnterHook = 1, kTriggerStayHook = 2, kTriggerExitHook = 4;
    static constexpr uint8_t kAllTriggerHooks = 7;
    template <class T>
    static constexpr uint8_t triggerHooksOf();
    bool hasTriggerHook(uint8_t hook) const { return (triggerHooks_ & hook) != 0; }
};

template <class T>
void Component::Invoke(void (T::*op)(), float delay, std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    T* self = dynamic_cast<T*>(this);
    assert(self && "Invoke of an operation of another class");
    scheduleCall([self, op] { (self->*op)(); }, delay, std::move(name));
}

template <class T>
constexpr uint8_t Component::hooksOf() {
    // A class that does not override a hook names it with Component's own member type.
    using Hook = void (Component::*)();
    uint8_t h = 0;
    if (!std::is_same_v<decltype(&T::Start), Hook>) h |= kStartHook;
    if (!std::is_same_v<decltype(&T::Update), Hook>) h |= kUpdateHook;
    if (!std::is_same_v<decltype(&T::LateUpdate), Hook>) h |= kLateUpdateHook;
    if (!std::is_same_v<decltype(&T::FixedUpdate), Hook>) h |= kFixedUpdateHook;
    return h;
}

template <class T>
constexpr uint8_t Component::triggerHooksOf() {
    using Handler = void (Component::*)(Collider&);
    uint8_t h = 0;
    if (!std::is_same_v<decltype(&T::OnTriggerEnter), Handler>) h |= kTriggerEnterHook;
    if (!std::is_same_v<decltype(&T::OnTriggerStay), Handler>) h |= kTriggerStayHook;
    if (!std::is_same_v<decltype(&T::OnTriggerExit), Handler>) h |= kTriggerExitHook;
    return h;
}

// Invoke an own operation by name after a delay: INVOKE_OWN(OpenDoor, 3.0f).
#define INVOKE_OWN(op, delay) \
    Invoke(&std::remove_pointer_t<decltype(this)>::op, static_cast<float>(delay), #op)

}  // namespace platform
