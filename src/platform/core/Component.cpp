/*
 * Forwards a component's requests to the world of its object, passing the component itself along
 * with its delayed calls and sequences. These methods dereference object_, so they need an
 * attached component, while setEnabled and isActiveAndEnabled also work before attachment.
 */
#include "platform/core/Component.h"

#include <cassert>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace platform {

Transform& Component::transform() const {
    return object_->transform();
}
World& Component::world() const {
    return object_->world();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (object_) object_->world().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return alive() && enabled_ && object_ && object_->activeInHierarchy();
}

void Component::scheduleCall(std::function<void()> fn, float delay, std::string name) {
    world().scheduleCall(*this, delay, std::move(fn), std::move(name));
}

void Component::CancelInvoke() {
    world().cancelCalls(*this, nullptr);
}
void Component::CancelInvoke(const std::string& name) {
    world().cancelCalls(*this, &name);
}
bool Component::IsInvoking(const std::string& name) const {
    return world().hasCall(*this, name);
}

void Component::StartCoroutine(Sequence sequence) {
    world().startSequence(*this, std::move(sequence));
}
void Component::StopAllCoroutines() {
    world().stopSequences(*this);
}

std::unique_ptr<Component> Component::clone() const {
    // AddComponent sets cloner_ for copy-constructible types only, so it stays null for the
    // others.
    assert(cloner_ && "component type is not copyable");
    auto c = cloner_(*this);
    // Component's copy constructor skips these fields; without them the clone could not be cloned
    // again and would report the all-hooks defaults.
    c->cloner_ = cloner_;
    c->hooks_ = hooks_;
    c->triggerHooks_ = triggerHooks_;
    return c;
}

}  // namespace platform
