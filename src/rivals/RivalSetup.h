#pragma once
// Equips a rival racer object built by scenes::RacerAssembly ("Ai-Shapes-1".."3": a kinematic
// rigid body, the ten form bodies with their boxes, the runner's rigid body and animator, the
// flight sensors) with what the rival rules need:
//   - its AIController, disabled until the run starts, with the trigger distances of all three
//     rivals (each reads its own: Val, Val1, Val2);
//   - its AITrigger on a child object "AITrigger" tagged "AIShape<index>", with a tall thin
//     trigger box at the racer's position, so it touches the road under whichever body is
//     shown at whatever height (a Boat shown on the road before the water keeps the contact it
//     already has; the next road after the water is a fresh one) and passes through helicopter
//     walls with the racer;
//   - a small solid foot box under the runner, so a runner that falls comes to rest standing
//     on the ground, its probe 0.5 above it. (The course's solids must stop it: the physics
//     leaves out only the colliders of the runner's own racer.)
#include "platform/core/GameObject.h"
#include "platform/math/Vec.h"

namespace rivals {

class AIController;

struct RivalSetup {
    // Trigger distances of "Ai-Shapes-1", "-2", "-3" (AIController::Val, Val1, Val2). Every
    // rule that uses them halts the rival before the marker; the course markers leave room for
    // up to 3.
    static constexpr float kVal = 2.0f;
    static constexpr float kVal1 = 2.5f;
    static constexpr float kVal2 = 3.0f;

    static constexpr platform::Vec3 kTriggerCentre{0, 0.5f, 0};
    static constexpr platform::Vec3 kTriggerSize{1.0f, 50.0f, 1.6f};
    static constexpr platform::Vec3 kFootCentre{0, -0.3f, 0};  // body space: base to 0.4 above it
    static constexpr platform::Vec3 kFootSize{0.8f, 0.4f, 0.8f};
};

// `index` is 1..3, the number in the racer's name.
AIController& equipRival(platform::GameObject& racer, int index);

}  // namespace rivals
