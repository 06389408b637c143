/*
 * Keeps one current state and a clock for it. Update lets the flags choose a state, then advances
 * the clock and applies that state's motion. Play and the transitions both change state through
 * enter, which restarts the clock.
 */
#include "platform/anim/Animator.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace platform {

void Animator::addState(const std::string& name, Motion motion) {
    motions_[name] = std::move(motion);
}

void Animator::addTransition(std::string from, std::string to, std::string flag, bool value) {
    transitions_.push_back({std::move(from), std::move(to), std::move(flag), value});
}

void Animator::SetBool(const std::string& flag, bool value) {
    flags_[flag] = value;
}

bool Animator::GetBool(const std::string& flag) const {
    auto it = flags_.find(flag);
    return it != flags_.end() && it->second;
}

void Animator::Play(const std::string& state) {
    // Callers such as JoyStickMovement request their state every frame; without this return the
    // motion would restart each time.
    if (state == current_) return;
    enter(state);
}

void Animator::enter(const std::string& state) {
    current_ = state;
    timeInState_ = 0;
}

void Animator::Awake() {
    if (current_.empty() && !defaultState.empty()) enter(defaultState);
}

void Animator::Update() {
    for (const Transition& t : transitions_) {
        if (!t.from.empty() && t.from != current_) continue;
        // A flag never set reads false, so a transition waiting for false can apply without any
        // SetBool.
        if (t.to == current_ || GetBool(t.flag) != t.value) continue;
        enter(t.to);
        // One transition per frame: a chain through two states takes two frames.
        break;
    }
    timeInState_ += world().time().deltaTime * speed;
    auto it = motions_.find(current_);
    if (it != motions_.end() && it->second) it->second(gameObject(), timeInState_);
}

}  // namespace platform
