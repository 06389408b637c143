/*
 * Creates tweens through the world's TweenSystem and carries each one through its life. In a step
 * the system first calls tick, which counts time and captures the start value once the delay is
 * over, and then calls update on the tweens in motion, which writes the new value. A finished
 * tween is only marked here; the system removes it in its sweep.
 */
#include "platform/anim/Tween.h"

#include "platform/anim/TweenSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace platform {

Tween::Tween(GameObject& object, Property property, Vec3 to, float duration, long frame)
    : target_(&object), property_(property), to_(to), duration_(duration), createdFrame_(frame) {}

Tween& Tween::make(GameObject& object, Property property, Vec3 to, float duration) {
    return object.world().system<TweenSystem>().add(object, property, to, duration);
}

Tween& Tween::scale(GameObject& o, Vec3 to, float duration) {
    return make(o, Property::Scale, to, duration);
}
Tween& Tween::moveLocal(GameObject& o, Vec3 to, float duration) {
    return make(o, Property::LocalPosition, to, duration);
}
Tween& Tween::moveLocalX(GameObject& o, float to, float duration) {
    // Only the component of the moved axis is applied later, so the zeros have no effect on the
    // object.
    return make(o, Property::LocalX, {to, 0, 0}, duration);
}
Tween& Tween::moveLocalY(GameObject& o, float to, float duration) {
    return make(o, Property::LocalY, {0, to, 0}, duration);
}
Tween& Tween::moveLocalZ(GameObject& o, float to, float duration) {
    return make(o, Property::LocalZ, {0, 0, to}, duration);
}
Tween& Tween::rotate(GameObject& o, Vec3 toEuler, float duration) {
    return make(o, Property::LocalEuler, toEuler, duration);
}

void Tween::cancel(GameObject& o) {
    // When no tween system is found there is nothing to cancel.
    if (TweenSystem* s = o.world().findSystem<TweenSystem>()) s->cancel(o);
}

bool Tween::isTweening(GameObject& o) {
    TweenSystem* s = o.world().findSystem<TweenSystem>();
    return s && s->isTweening(o);
}

Tween& Tween::setDelay(float seconds) {
    // A negative delay becomes 0; otherwise update would subtract it and count time that never
    // passed.
    delay_ = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::setEase(EaseType ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::setOnComplete(std::function<void()> op) {
    onComplete_ = std::move(op);
    return *this;
}

void Tween::begin() {
    started_ = true;
    Transform& t = target_->transform();
    switch (property_) {
        case Property::Scale:
            from_ = t.localScale();
            break;
        case Property::LocalPosition:
        case Property::LocalX:
        case Property::LocalY:
        case Property::LocalZ:
            from_ = t.localPosition();
            break;
        case Property::LocalEuler: {
            // From 350 to 10 the difference is +20, so the end value becomes 370 and plain
            // interpolation rises through 360 instead of running back through 180.
            from_ = t.localEulerAngles();
            // Each axis the shorter way round; the end value still names the same angle.
            for (int i = 0; i < 3; ++i) to_[i] = from_[i] + Mathf::DeltaAngle(from_[i], to_[i]);
            break;
        }
    }
}

void Tween::apply(float e) {
    Transform& t = target_->transform();
    // At exactly 1 the target is taken as it is, since the formula could miss it by rounding. The
    // eased value is not clamped, so curves such as OutBack can pass the target on the way.
    Vec3 v = e == 1 ? to_ : from_ + (to_ - from_) * e;
    switch (property_) {
        case Property::Scale:
            t.setLocalScale(v);
            break;
        case Property::LocalPosition:
            t.setLocalPosition(v);
            break;
        case Property::LocalX:
        case Property::LocalY:
        case Property::LocalZ: {
            int axis = property_ == Property::LocalX ? 0 : (property_ == Property::LocalY ? 1 : 2);
            Vec3 p = t.localPosition();
            p[axis] = v[axis];
            t.setLocalPosition(p);
            break;
        }
        case Property::LocalEuler:
            t.setLocalEulerAngles(v);
            break;
    }
}

bool Tween::tick(float dt) {
    if (finished_) return false;
    if (!target_) {
        finished_ = true;
        return false;
    }
    elapsed_ += dt;
    if (elapsed_ < delay_) return false;
    if (!started_) begin();
    return true;
}

void Tween::update() {
    if (finished_ || !started_) return;
    // Checked again although tick did so, because the completion of an earlier tween in the same
    // step may have destroyed the object.
    if (!target_) {
        finished_ = true;
        return;
    }
    // With delay 0.2, duration 0.4 and 0.3 counted, t is 0.25. A duration of 0 or less gives 1
    // directly and avoids the division.
    float t = duration_ > 0 ? (elapsed_ - delay_) / duration_ : 1.0f;
    if (t < 1) {
        apply(evaluateEase(ease_, t));
        return;
    }
    apply(1);
    // Marked before the completion runs, so an isTweening call from inside it no longer counts
    // this tween.
    finished_ = true;
    if (onComplete_) {
        // Moved into a local so that whatever the operation captured is released when this call
        // ends, without waiting for the sweep.
        std::function<void()> done = std::move(onComplete_);
        done();
    }
}

}  // namespace platform
