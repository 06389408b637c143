/*
 * Builds rotations from an axis, Euler angles or a look direction, reads them back as angles, and
 * blends between them. A look rotation goes through three perpendicular axes and fromBasis(), with
 * the last result remembered per thread. rotateTowards() measures with angle() and moves with
 * slerp(). The formulas expect unit quaternions, and q and -q mean the same rotation, which
 * angle() and slerp() both allow for.
 */
#include "platform/math/Quat.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/math/Mathf.h"

namespace platform {

Quat Quat::angleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.normalized();
    // A quaternion holds half the angle: 90 degrees about y gives (0, 0.7071, 0, 0.7071).
    float h = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::euler(float ex, float ey, float ez) {
    Quat qx = angleAxis(ex, Vec3::right());
    Quat qy = angleAxis(ey, Vec3::up());
    Quat qz = angleAxis(ez, Vec3::forward());
    // The turn about z applies first, then x, then y. eulerAngles() takes rotations apart in this
    // same order, so the two must change together.
    return qy * qx * qz;
}

Quat Quat::normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    // Too short to divide by; identity keeps NaN out of later products.
    if (l < 1e-12f) return identity();
    return {x / l, y / l, z / l, w / l};
}

static Quat fromBasis(Vec3 c0, Vec3 c1, Vec3 c2) {
    // Rotation matrix with columns c0, c1, c2 to quaternion.
    float m00 = c0.x, m01 = c1.x, m02 = c2.x;
    float m10 = c0.y, m11 = c1.y, m12 = c2.y;
    float m20 = c0.z, m21 = c1.z, m22 = c2.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch works out one component from a square root and divides by s, four times that
    // component, so the choice keeps s well away from zero. No rotation has trace 3, s = 4 and w =
    // 1. A half turn about y has trace -1 and w = 0, which the first branch could not divide by;
    // the m11 branch gives s = 4 and y = 1. The columns must be unit length and square to each
    // other.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

namespace {
// The last look rotation worked out on this thread: the racers all look along the course,
// frame after frame, so the same inputs come again and again.
struct LastLook {
    Vec3 forward{}, up{};
    Quat result{};
    // False until the first result, so the zero vectors of a fresh entry never count as a match.
    bool known = false;
};
// One entry per thread, so no lock is needed.
thread_local LastLook gLastLook;

// Compares bits rather than values: 0 and -0 differ, which costs only a recalculation, while a
// repeated NaN still matches.
bool sameBits(Vec3 a, Vec3 b) {
    return std::memcmp(&a, &b, sizeof(Vec3)) == 0;
}

Quat workOutLookRotation(Vec3 forward, Vec3 up);
}  // namespace

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    LastLook& last = gLastLook;
    if (last.known && sameBits(last.forward, forward) && sameBits(last.up, up)) return last.result;
    last = {forward, up, workOutLookRotation(forward, up), true};
    return last.result;
}

namespace {
Quat workOutLookRotation(Vec3 forward, Vec3 up) {
    Vec3 z = forward.normalized();
    if (z.sqrLength() == 0) return Quat::identity();
    // up need not be square to forward; it only sets the roll. An up of zero length also ends in
    // the fallback below.
    Vec3 xAxis = Vec3::cross(up, z).normalized();
    if (xAxis.sqrLength() == 0) {
        // forward parallel to up: pick any perpendicular
        xAxis = Vec3::cross(std::fabs(z.y) < 0.9f ? Vec3::up() : Vec3::right(), z).normalized();
    }
    // Already unit length, since z and xAxis are unit and perpendicular.
    Vec3 yAxis = Vec3::cross(z, xAxis);
    return fromBasis(xAxis, yAxis, z);
}
}  // namespace

Vec3 Quat::eulerAngles() const {
    // These are entries of the rotation matrix, named by row and column; r12 is minus the sine of
    // the x angle.
    float r12 = 2 * (y * z - w * x);
    float r02 = 2 * (x * z + w * y);
    float r22 = 1 - 2 * (x * x + y * y);
    float r10 = 2 * (x * y + w * z);
    float r11 = 1 - 2 * (x * x + z * z);
    float r00 = 1 - 2 * (y * y + z * z);
    float r20 = 2 * (x * z - w * y);
    float sx = std::clamp(-r12, -1.0f, 1.0f);
    float ex, ey, ez;
    ex = std::asin(sx);
    if (std::fabs(sx) < 0.9999f) {
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else {
        // Looking almost straight up or down (beyond about 89.2 degrees), the y and z turns share
        // one axis and cannot be told apart. z is set to 0 and y takes the whole turn.
        ey = std::atan2(-r20, r00);
        ez = 0;
    }
    auto wrap = [](float rad) {
        float d = Mathf::Repeat(rad * Mathf::Rad2Deg, 360.0f);
        // Repeat() can return 360 itself; this keeps the result below it. An angle of -10 becomes
        // 350.
        return d >= 360.0f ? 0.0f : d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

float Quat::angle(Quat a, Quat b) {
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    // Rotations closer than about 0.16 degrees count as equal, which rotateTowards() relies on to
    // land on its target.
    return d > 0.999999f ? 0.0f : 2.0f * std::acos(std::min(d, 1.0f)) * Mathf::Rad2Deg;
}

Quat Quat::slerp(Quat a, Quat b, float t) {
    t = Mathf::Clamp01(t);
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (d < 0) {
        // Negating b leaves its rotation as it is but makes the blend take the shorter way round.
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations the sine below gets close to zero, so a straight blend, brought
    // back to unit length, takes its place.
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
            .normalized();
    }
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Quat Quat::rotateTowards(Quat from, Quat to, float maxDegrees) {
    float a = angle(from, to);
    // Also keeps the division below from being by zero.
    if (a == 0) return to;
    // At 90 degrees apart with maxDegrees 30, t is 1/3; the cap at 1 prevents overshoot.
    return slerp(from, to, std::min(1.0f, maxDegrees / a));
}

}  // namespace platform
