/*
 * Drives one object down the course: each frame sets the running flag, then turns, moves and
 * clamps it, and last adds the climb's rise.
 */
#include "rivals/ForwardMover.h"

#include <algorithm>

#include "game/CourseWidth.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/math/Quat.h"

namespace rivals {

using platform::Vec3;

void ForwardMover::Start() {
    Destination = {0, 0, 90};
}

void ForwardMover::Update() {
    if (Character)
        if (platform::Animator* a = animator.get()) a->SetBool("isRunning", true);
    RotateAndMove();
    if (climbing()) transform().translate(Vec3{0, kClimbRate * platform::Time::deltaTime(), 0});
}

void ForwardMover::RotateAndMove() {
    const float len = Destination.length();
    // A heading longer than 1 is cut to unit length, so (0, 0, 90) becomes (0, 0, 1) and moveSpeed
    // alone sets the pace; a zero heading skips the division.
    const Vec3 heading = len > 1 ? Destination / len : Destination;
    platform::Transform& t = transform();
    t.setRotation(platform::Quat::lookRotation(heading));
    t.translate(heading * (moveSpeed * platform::Time::deltaTime()));
    Vec3 p = t.position();
    const float x = std::clamp(p.x, -game::kRacerXLimit, game::kRacerXLimit);
    if (x != p.x) {
        p.x = x;
        t.setPosition(p);
    }
}

}  // namespace rivals
