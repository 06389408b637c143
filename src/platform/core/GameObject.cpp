/*
 * Implements the object tree's searches, its watcher counts and component attachment, and hands
 * activation, reparenting and child creation to the world. Adding or removing a watcher walks the
 * parent chain, so that an ancestor's count covers its whole subtree. The name searches skip
 * children that are no longer alive, while siblingIndex still counts them.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <cassert>

#include "platform/core/World.h"

namespace platform {

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(&world), transform_(*this) {}

GameObject::~GameObject() {
    // Children and components go first, while this object still exists for them.
    children_.clear();
    components_.clear();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Only the object's own flag changes here; the effective activeInHierarchy_ is left to the
    // world.
    world_->objectActiveChanged(*this);
}

GameObject* GameObject::findChild(std::string_view childName) const {
    for (auto& c : children_)
        if (c->alive() && c->name == childName) return c.get();
    return nullptr;
}

GameObject* GameObject::findDescendant(std::string_view childName) const {
    for (auto& c : children_) {
        if (!c->alive()) continue;
        if (c->name == childName) return c.get();
        // A subtree is finished before the next sibling: with children A and X, where A holds
        // another X, the one under A is returned.
        if (GameObject* g = c->findDescendant(childName)) return g;
    }
    return nullptr;
}

int GameObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_->roots();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::addWatcher(Component& watcher) {
    assert(&watcher.gameObject() == this);
    watchers_.push_back(&watcher);
    // Starts at this object: a watcher on C in the chain A, B, C raises the count of all three by
    // one.
    for (GameObject* o = this; o; o = o->parent_) ++o->watchersBelow_;
}

void GameObject::removeWatcher(Component& watcher) {
    auto it = std::find(watchers_.begin(), watchers_.end(), &watcher);
    assert(it != watchers_.end() && "not a watcher of this object");
    watchers_.erase(it);
    for (GameObject* o = this; o; o = o->parent_) --o->watchersBelow_;
}

void GameObject::addPoseWatcher(int delta) {
    for (GameObject* o = this; o; o = o->parent_) o->poseWatchersBelow_ += delta;
    assert(poseWatchersBelow_ >= 0);
}

void GameObject::setParent(GameObject* newParent, bool worldPositionStays) {
    world_->setParent(*this, newParent, worldPositionStays);
}

GameObject& GameObject::createChild(std::string childName) {
    return world_->createObject(std::move(childName), this);
}

void GameObject::attachComponent(std::unique_ptr<Component> c) {
    // Taken before the move below empties c, since the world still has to be told of the
    // component.
    Component& ref = *c;
    c->object_ = this;
    triggerHooksHere_ |= c->triggerHooks_;
    components_.push_back(std::move(c));
    world_->componentAdded(ref);
}

}  // namespace platform
