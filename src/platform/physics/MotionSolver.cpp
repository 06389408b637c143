/*
 * Works out how far an axis-aligned box may travel among solid boxes, and which push frees it once
 * it has sunk in. Both calculations change only their own copy of the box and keep nothing between
 * calls. The caller has to apply the returned offset itself.
 */
#include "platform/physics/MotionSolver.h"

#include <algorithm>
#include <cmath>

namespace platform {

bool MotionSolver::overlapsAcross(const Bounds& shape, const Bounds& solid, int axis) {
    for (int o = 0; o < 3; ++o) {
        if (o == axis) continue;
        if (!(shape.min[o] < solid.max[o] - kSkin && shape.max[o] > solid.min[o] + kSkin)) return false;
    }
    return true;
}

bool MotionSolver::penetrates(const Bounds& a, const Bounds& b) {
    for (int i = 0; i < 3; ++i)
        if (!(a.min[i] < b.max[i] - kSkin && a.max[i] > b.min[i] + kSkin)) return false;
    return true;
}

MoveResult MotionSolver::sweep(Bounds shape, Vec3 motion, const std::vector<Bounds>& solids) {
    MoveResult result;
    static constexpr int kOrder[3] = {0, 2, 1};
    for (int axis : kOrder) {
        float m = motion[axis];
        if (m == 0) continue;
        float allowed = m;
        for (const Bounds& s : solids) {
            if (!overlapsAcross(shape, s, axis)) continue;
            if (m > 0) {
                // Only solids ahead: one the box already sinks into does not hold it back.
                if (s.min[axis] < shape.max[axis] - kSkin) continue;
                // A box ending at 1 before a solid starting at 2.5 has a motion of 2 cut to 1.5. A
                // solid entered by less than the skin gives a negative gap; the clamp to zero then
                // stops the box without moving it backwards.
                allowed = std::min(allowed, std::max(0.0f, s.min[axis] - shape.max[axis]));
            } else {
                if (s.max[axis] > shape.min[axis] + kSkin) continue;
                allowed = std::max(allowed, std::min(0.0f, s.max[axis] - shape.min[axis]));
            }
        }
        if (allowed != m) {
            result.blocked[axis] = true;
            if (axis == 1) (m < 0 ? result.below : result.above) = true;
        }
        // The next axis is tested from the place reached on this one.
        shape.min[axis] += allowed;
        shape.max[axis] += allowed;
        result.applied[axis] = allowed;
    }
    return result;
}

Vec3 MotionSolver::depenetrate(Bounds shape, const std::vector<Bounds>& solids, int pushed[3]) {
    Vec3 push{};
    for (int i = 0; i < 3; ++i) pushed[i] = 0;
    for (const Bounds& s : solids) {
        // Earlier pushes count, so one push may already clear the next solid.
        Bounds b = shape.translated(push);
        if (!penetrates(b, s)) continue;
        int bestAxis = 1;
        float best = s.max.y - b.min.y;  // out over the top first on a tie: bodies land
        for (int a = 0; a < 3; ++a) {
            // The ways out are signed: a box from 0.9 to 1.9 in a solid from 0 to 1 gives up = 0.1
            // and down = -1.9, so up wins.
            float up = s.max[a] - b.min[a];
            float down = -(b.max[a] - s.min[a]);
            if (up < std::fabs(best)) {
                best = up;
                bestAxis = a;
            }
            if (-down < std::fabs(best)) {
                best = down;
                bestAxis = a;
            }
        }
        push[bestAxis] += best;
        pushed[bestAxis] = best > 0 ? 1 : -1;
    }
    return push;
}

}  // namespace platform
