#pragma once
// Tweens: a scene object's scale, local position or local rotation carried to a target
// value over a duration, along an ease curve. The facade follows the usual tweening calls:
//
//   Tween::scale(*OkButton, {1.2f, 1.2f, 1.2f}, 0.2f).setEase(EaseType::OutElastic);
//   Tween::moveLocalX(row, 0, 0.075f).setDelay(3.7f).setEase(EaseType::OutBack);
//   Tween::rotate(card, {0, 90, 0}, 0.1f);
//
// Semantics (run by TweenSystem in the world's tween step, frame step 6):
//   - Time is game time: the time scale stretches tweens and a scale of 0 holds them. A
//     tween made during a frame first advances in the next frame's tween step.
//   - After its delay the tween starts: it takes the property's value at that moment as its
//     start, so whatever moved the object during the delay is where the motion begins. Time
//     beyond the delay within the same step already counts towards the motion.
//   - At time t after the start the property is start + (target − start) · ease(t / duration);
//     at the end it is exactly the target, then the completion operation runs once and the
//     tween is gone. A duration of 0 or less jumps to the target when the tween starts.
//   - The single-axis moves write only their axis each step, so other code may move the
//     other axes meanwhile. Rotations work on local Euler angles, each axis along the
//     shorter way round (from 350 to 10 turns through 0).
//   - Tweens that start in the same step all take their start values before any of them
//     moves the object in that step. Several tweens on one property all run, in the order
//     they were made, so the newest one's value is the one seen while they overlap (a card
//     turned away and back in one operation keeps facing front).
//   - A tween runs whether its object is shown or not, as delayed calls do: a row of a
//     hidden result panel slides on schedule and is in place when the panel shows.
//   - Destroying the object removes its tweens at once (their completion does not run);
//     cancel() removes them likewise.
// The Tween& returned by the facade is for chaining at creation; do not keep it.
#include <functional>

#include "platform/core/Ref.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vec.h"

namespace platform {

class GameObject;
class TweenSystem;

class Tween {
  public:
    enum class Property { Scale, LocalPosition, LocalX, LocalY, LocalZ, LocalEuler };

    static Tween& scale(GameObject& object, Vec3 to, float duration);
    static Tween& moveLocal(GameObject& object, Vec3 to, float duration);
    static Tween& moveLocalX(GameObject& object, float to, float duration);
    static Tween& moveLocalY(GameObject& object, float to, float duration);
    static Tween& moveLocalZ(GameObject& object, float to, float duration);
    static Tween& rotate(GameObject& object, Vec3 toEuler, float duration);  // local Euler angles
    // Removes every tween of the object without running their completions.
    static void cancel(GameObject& object);
    // Whether the object has a tween running or waiting out its delay.
    static bool isTweening(GameObject& object);

    Tween& setDelay(float seconds);
    Tween& setEase(EaseType ease);
    Tween& setOnComplete(std::function<void()> op);

    Property property() const { return property_; }
    float duration() const { return duration_; }
    float delay() const { return delay_; }
    EaseType ease() const { return ease_; }
    bool started() const { return started_; }
    bool finished() const { return finished_; }
    GameObject* target() const { return target_.get(); }

    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

  private:
    friend class TweenSystem;
    Tween(GameObject& object, Property property, Vec3 to, float duration, long frame);

    static Tween& make(GameObject& object, Property property, Vec3 to, float duration);
    // Counts dt and takes the start value once the delay is over; true while in motion.
    bool tick(float dt);
    // Applies the value for the time counted; at the end, the target and the completion.
    void update();
    void begin();
    void apply(float eased);

    Ref<GameObject> target_;
    Property property_;
    Vec3 from_{};
    Vec3 to_{};
    float duration_;
    float delay_ = 0;
    EaseType ease_ = EaseType::Linear;
    std::function<void()> onComplete_;
    float elapsed_ = 0;  // since creation, including the delay
    long createdFrame_;
    bool started_ = false;
    bool finished_ = false;
};

}  // namespace platform
