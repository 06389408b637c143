/*
 * Turns two animator flags and the racer's motion into one of four animation states once per
 * frame, after the updates, so the state follows flags set earlier in the same frame.
 */
#include "scenes/RunnerPose.h"

#include "game/CourseController.h"
#include "platform/anim/Animator.h"

namespace scenes {

void RunnerPose::addTo(platform::GameObject& runnerBody) {
    auto& anim = runnerBody.AddComponent<platform::Animator>();
    for (const char* s : {"Idle", "Run", "Climb", "Fall"}) anim.addState(s);
    anim.defaultState = "Idle";
    runnerBody.AddComponent<RunnerPose>();
}

const char* RunnerPose::poseFor(bool falling, bool climbing, bool moving) {
    if (falling) return "Fall";
    if (climbing) return "Climb";
    return moving ? "Run" : "Idle";
}

void RunnerPose::LateUpdate() {
    platform::Animator* anim = gameObject().GetComponent<platform::Animator>();
    if (!anim) return;
    platform::GameObject* racer = gameObject().parent();
    const game::CourseController* controller =
        racer ? racer->GetComponent<game::CourseController>() : nullptr;
    // A runner with no parent, or whose parent has no course controller, counts as standing, so
    // with both flags clear it plays "Idle".
    const bool moving = controller && controller->enabled() && controller->moveSpeed > 0;
    anim->Play(poseFor(anim->GetBool("IsFall"), anim->GetBool("isClimbing"), moving));
}

}  // namespace scenes
