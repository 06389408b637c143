#include "platform/anim/TweenSystem.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace platform {

Tween& TweenSystem::add(GameObject& object, Tween::Property property, Vec3 to, float duration) {
    tweens_.push_back(
        std::unique_ptr<Tween>(new Tween(object, property, to, duration, object.world().time().frameCount)));
    Tween& t = *tweens_.back();
    // A tween on an object already destroyed does nothing; it is dropped with the next sweep.
    if (!object.alive()) t.finished_ = true;
    return t;
}

void TweenSystem::cancel(const GameObject& object) {
    for (auto& t : tweens_)
        if (t->target_.get() == &object) t->finished_ = true;
    if (!advancing_) sweep();
}

bool TweenSystem::isTweening(const GameObject& object) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const auto& t) { return !t->finished_ && t->target_.get() == &object; });
}

size_t TweenSystem::count() const {
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(),
                                             [](const auto& t) { return !t->finished_ && t->target_; }));
}

void TweenSystem::onTweens(World& world, float deltaTime) {
    if (deltaTime <= 0) return;  // a stopped clock holds every tween
    const long frame = world.time().frameCount;
    advancing_ = true;
    // Indexes, not iterators: a completion may add tweens; those wait for the next frame.
    // Two passes, so tweens starting together all take their start values first.
    const size_t n = tweens_.size();
    std::vector<Tween*> moving;
    for (size_t i = 0; i < n; ++i) {
        Tween& t = *tweens_[i];
        if (t.createdFrame_ != frame && t.tick(deltaTime)) moving.push_back(&t);
    }
    for (Tween* t : moving) t->update();
    advancing_ = false;
    sweep();
}

void TweenSystem::onObjectDestroyed(World&, GameObject&) {
    // The object already reads as none to its tweens' handles.
    if (!advancing_) sweep();
}

void TweenSystem::sweep() {
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [](const auto& t) { return t->finished_ || !t->target_; }),
                  tweens_.end());
}

}  // namespace platform
