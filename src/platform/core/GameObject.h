#pragma once
// A scene object: name, tag, active flag, ordered children, a transform and components.
// Objects are owned by their parent (or by the world for roots) and created through World.
#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentCast.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace platform {

class World;

class GameObject : public Object {
  public:
    GameObject(World& world, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";

    World& world() const { return *world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    GameObject* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* child(int index) const {
        assert(index >= 0 && index < childCount() && "child index out of range");
        return children_[static_cast<size_t>(index)].get();
    }
    GameObject* findChild(std::string_view childName) const;       // direct children
    GameObject* findDescendant(std::string_view childName) const;  // depth first
    int siblingIndex() const;
    // Moves this object under another parent (nullptr: a root), keeping its world pose
    // when worldPositionStays.
    void setParent(GameObject* newParent, bool worldPositionStays = true);
    // Creates a child object (convenience for World::createObject).
    GameObject& createChild(std::string childName);

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool destroyPending() const { return destroyPending_; }

    // Components that need to hear of this object's moves (the physics world's colliders), on
    // this object and at or below it. A transform with none at or below it does not report
    // its changes (see Transform::touch), so moving the camera or a panel costs nothing.
    int watchersHere() const { return static_cast<int>(watchers_.size()); }
    int watchersBelow() const { return watchersBelow_; }
    // The watchers on this object, in the order they began to watch.
    const std::vector<Component*>& watchers() const { return watchers_; }
    void addWatcher(Component& watcher);
    void removeWatcher(Component& watcher);

    // Whether any component ever attached here handles trigger contacts of a kind
    // (Component::kTriggerEnterHook...): contacts skip objects where none does. Kept as a
    // superset: a handler that leaves does not clear its bits.
    bool mayHandleTrigger(uint8_t hook) const { return (triggerHooksHere_ & hook) != 0; }

    // Caches of this object's world pose (the window's index of cull boxes), on this object
    // and at or below it. A change to a transform with one at or below it grows
    // World::watchedPoseVersion, so such a cache can tell when to refresh.
    int poseWatchersBelow() const { return poseWatchersBelow_; }
    void addPoseWatcher(int delta);

  private:
    friend class World;
    void attachComponent(std::unique_ptr<Component> c);

    World* world_;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool keepAlive_ = false;
    bool destroyPending_ = false;
    std::vector<Component*> watchers_;
    int watchersBelow_ = 0;  // this object's and its descendants'
    uint8_t triggerHooksHere_ = 0;
    int poseWatchersBelow_ = 0;
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    c->hooks_ = Component::hooksOf<T>();
    c->triggerHooks_ = Component::triggerHooksOf<T>();
    if constexpr (std::is_copy_constructible_v<T>) {
        c->cloner_ = [](const Component& src) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(src));
        };
    }
    attachComponent(std::move(c));
    return ref;
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (c->alive())
            if (auto* t = componentCast<T>(c.get())) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
        if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (c->alive())
            if (auto* t = componentCast<T>(c.get())) out.push_back(t);
    return out;
}

}  // namespace platform
