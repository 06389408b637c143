#include "vehicle/PlayerMovement.h"

#include "platform/core/World.h"
#include "platform/math/Mathf.h"

namespace vehicle {

using platform::Mathf;
using platform::Vec3;

void PlayerMovement::Start() {
    if (destination) StartMovement();
}

void PlayerMovement::StartMovement() {
    if (!destination) return;
    journeyLength = Vec3::distance(transform().position(), destination->transform().position());
    startTime = static_cast<float>(platform::Time::time());
    isMoving = true;
}

void PlayerMovement::FixedUpdate() {
    if (!isMoving) return;
    // A destination destroyed on the way ends the movement where the object stands.
    if (!destination) {
        isMoving = false;
        return;
    }
    const float elapsed = static_cast<float>(platform::Time::time()) - startTime;
    // A movement that starts on its destination has nothing to cover: it is complete at once
    // instead of dividing by a zero journey.
    const float fraction = journeyLength > 0 ? elapsed * speed / journeyLength : 1.0f;
    const float t = Mathf::Clamp01(fraction);
    const Vec3 current = transform().position();
    const Vec3 target = destination->transform().position();
    // At t = 1 the object is put on the destination itself, free of rounding.
    transform().setPosition(t >= 1 ? target : current + (target - current) * t);
    if (fraction >= 1) isMoving = false;
}

}  // namespace vehicle
