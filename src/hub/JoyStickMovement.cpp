/*
 * Turns the joystick reading into a walking step, a turning step and an animation request in each
 * frame. The stick, controller and animator references may each be empty, and the remaining steps
 * still run. The flag that picks the animation pair is set from outside, through the shared
 * Instance published by Start.
 */
#include "hub/JoyStickMovement.h"

#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/physics/CharacterController.h"
#include "platform/ui/Joystick.h"

namespace hub {

platform::Ref<JoyStickMovement> JoyStickMovement::Instance;

void JoyStickMovement::Start() {
    Instance = this;
}

void JoyStickMovement::Update() {
    const platform::Vec2 stick = joystick ? joystick->direction() : platform::Vec2{};
    const platform::Vec3 d{stick.x, 0, stick.y};
    // A centred stick still makes this call with a zero vector, so the gravity applied by the move
    // keeps acting on a standing character.
    if (Controlller) Controlller->SimpleMove(d * JoyStickSpeed);
    if (d.sqrLength() > 0) {
        if (PlayerAnimator) PlayerAnimator->Play(IsJoyStick ? kCashRun : kRun);
        if (Controlller) {
            platform::Transform& character = Controlller->transform();
            // With RotationSpeed 10 and a 0.02 s frame the heading changes by at most 0.2 radians.
            const platform::Vec3 forward = platform::Mathf::RotateTowards(
                character.forward(), d, RotationSpeed * world().time().deltaTime, 0);
            character.setRotation(platform::Quat::lookRotation(forward, platform::Vec3::up()));
        }
    } else if (PlayerAnimator) {
        PlayerAnimator->Play(IsJoyStick ? kCashIdle : kIdle);
    }
}

}  // namespace hub
