#pragma once
// The pose of a racer's runner body: its animation controller's state follows the flags the
// race rules set on it and whether the racer is running down the course.
//
// The rules set "IsFall" and "isClimbing" on the runner (the rivals' rules also set
// "isRunning" when they run on after a climb or a fall); after every frame's moves RunnerPose
// plays the first state that applies:
//
//   Fall    "IsFall" is set
//   Climb   "isClimbing" is set
//   Run     the racer's course controller is on with a speed above 0
//   Idle    otherwise: at the start line, halted before an obstacle, after the finish
//
// so the pose never shows an in-between state for a frame. ("isRunning" needs nothing of its
// own: a rival that runs on after a climb or a fall is moving.) No rule reads the pose.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace scenes {

class RunnerPose : public platform::Component {
  public:
    // Adds the animation controller (states "Idle", "Run", "Climb", "Fall", starting in
    // "Idle") and a RunnerPose to a racer's runner body, a direct child of the racer object.
    static void addTo(platform::GameObject& runnerBody);

    // The state for the flags and the racer's motion.
    static const char* poseFor(bool falling, bool climbing, bool moving);

    void LateUpdate() override;
};

}  // namespace scenes
