#pragma once
// How the moving parts of a model move while they are drawn. The scene keeps no state for
// them: a pose is worked out each frame from what the object already carries.
//
//   Rigid       does not move.
//   Wheel       turns about the model's x axis through its pivot by the ground covered (the
//               object's world z) over the wheel's radius (half the part's size.x, the
//               diameter of a cylinder), so a wheel rolls without slipping and stops with
//               its object.
//   Rotor       spins about the model's y axis, four turns a second of game time.
//   Propeller   spins about the model's x axis, six turns a second (a tail rotor).
//   Drill       spins about the model's z axis, three turns a second.
//   Torso, Head, LeftArm, RightArm, LeftLeg, RightLeg
//               the limbs of a jointed figure, posed by the object's animator state: a state
//               whose name holds "run" runs, "climb" climbs, "fall" falls, anything else
//               stands idle (the names are compared without regard to case, so
//               "Slow_Run" runs too).
//   Burst       flies out from the model's origin along the part's centre once the object is
//               shown, falls and fades; gone after kBurstLife seconds.
//   Fountain    rises and spreads from its centre in a loop (confetti).
//   Stream      streams backwards along -z in a loop (wind lines).
#include <string_view>

#include "platform/math/Quat.h"
#include "platform/math/Vec.h"

namespace platform {

enum class PartMotion {
    Rigid,
    Wheel,
    Rotor,
    Propeller,
    Drill,
    Torso,
    Head,
    LeftArm,
    RightArm,
    LeftLeg,
    RightLeg,
    Burst,
    Fountain,
    Stream,
};

enum class FigureAction { Idle, Run, Climb, Fall };

// What a pose depends on, read from the drawn object.
struct PoseInput {
    std::string_view state;  // the object's animator state ("" without an animator)
    float stateTime = 0;     // seconds of game time in that state
    float travelled = 0;     // ground covered: the object's world z
    double time = 0;         // game time
    float shownFor = 0;      // seconds of game time since the object was last shown
};

// A part's pose in model space: turned by `rotation` about its pivot, then moved by
// `offset`; its size scaled by `scale` and its colour's alpha by `alpha`. A pose with scale
// 0 is not drawn.
struct PartPose {
    Quat rotation{};
    Vec3 offset{};
    float scale = 1;
    float alpha = 1;
};

struct PartMotions {
    static constexpr float kBurstLife = 0.8f;  // seconds a burst lasts

    static FigureAction figureAction(std::string_view state);
    // The pose of a part with the given motion, centre and extents.
    static PartPose pose(PartMotion motion, Vec3 center, Vec3 size, const PoseInput& in);
    static bool isLimb(PartMotion motion);
    static bool isEffect(PartMotion motion);
};

}  // namespace platform
