#pragma once
// Moves a box among solid boxes: the collision of rigid bodies and character controllers.
//
// sweep() moves the box one axis at a time, x, then z, then y: along each axis it goes as far
// as the motion asks or until it meets a solid box that it overlaps on the two other axes,
// and stops flush against it. Resolving per axis is what makes a blocked box slide: a wall
// stops the motion into it, the motion along it goes on. A box resting on a floor touches it
// without overlapping (the skin), so the floor never blocks a sideways move.
//
// depenetrate() pushes a box that has sunk into solids (carried there by its parent, or a
// solid shown around it) out along the shallowest way, one solid after another.
#include <vector>

#include "platform/physics/Bounds.h"

namespace platform {

struct MoveResult {
    Vec3 applied{};        // how far the box actually moved
    bool blocked[3] = {};  // per axis: the motion was cut short
    bool below = false;    // stopped moving down (landed)
    bool above = false;    // stopped moving up (hit a ceiling)
};

class MotionSolver {
  public:
    // Overlaps shallower than this are contact, not penetration.
    static constexpr float kSkin = 1e-4f;

    static MoveResult sweep(Bounds shape, Vec3 motion, const std::vector<Bounds>& solids);
    // The push that frees `shape`; `pushed` tells per axis which way it went (−1, 0, +1).
    static Vec3 depenetrate(Bounds shape, const std::vector<Bounds>& solids, int pushed[3]);
    // Deeper than the skin on all three axes.
    static bool penetrates(const Bounds& a, const Bounds& b);

  private:
    static bool overlapsAcross(const Bounds& shape, const Bounds& solid, int axis);
};

}  // namespace platform
