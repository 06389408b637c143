/*
 * Provides stepping, turning, smoothing and easing for numbers, angles and vectors. Angles build
 * on one another: Repeat() wraps a value, DeltaAngle() uses it to find the short way round, and
 * SmoothDampAngle() uses that to reduce an angle to plain SmoothDamp(). Nothing is stored here;
 * the smoothing velocity belongs to the caller.
 */
#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Floor rather than truncation keeps negative input in range: Repeat(-30, 360) is -30 + 360 = 330.
// Rounding can make a tiny negative t come out as length itself, so callers must expect both ends.
// length must be positive.
float Mathf::Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// From 350 to 10 the raw -340 wraps to 20; from 10 to 350 the 340 becomes -20. Exactly opposite
// angles give +180.
float Mathf::DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    // Returns target itself within reach, so repeated steps settle on it exactly. A negative
    // maxDelta moves away from it.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

Vec3 Mathf::MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
    Vec3 d = target - current;
    float len = d.length();
    // The zero test matters for a negative maxDistance, where the first test fails and the
    // division below would be by zero.
    if (len <= maxDistance || len == 0.0f) return target;
    return current + d / len * maxDistance;
}

Vec3 Mathf::RotateTowards(Vec3 current, Vec3 target, float maxRadians, float maxLengthDelta) {
    float lc = current.length(), lt = target.length();
    float newLen = MoveTowards(lc, lt, maxLengthDelta);
    // A vector this short has no usable direction, so it moves in a straight line instead of
    // turning.
    if (lc < 1e-6f || lt < 1e-6f) return MoveTowards(current, target, maxLengthDelta);
    Vec3 a = current / lc, b = target / lt;
    // Rounding can push the dot product of unit vectors just past 1, where acos gives NaN.
    float cosA = std::clamp(Vec3::dot(a, b), -1.0f, 1.0f);
    float angle = std::acos(cosA);
    if (angle <= maxRadians) return b * newLen;
    // Rotate a towards b in their common plane.
    Vec3 axis = Vec3::cross(a, b);
    if (axis.sqrLength() < 1e-12f) {
        // Opposite directions: turn about the up axis (made square to a), so a heading
        // reversed on the ground turns round on the ground; about x for a vertical a.
        Vec3 about = std::fabs(a.y) < 0.9f ? Vec3::up() : Vec3::right();
        axis = about - a * Vec3::dot(a, about);
    }
    Vec3 perp = Vec3::cross(axis.normalized(), a);  // in-plane, 90° from a towards b
    // Both vectors are unit length and square to each other, so this mix is a turned by exactly
    // maxRadians.
    Vec3 dir = a * std::cos(maxRadians) + perp * std::sin(maxRadians);
    return dir.normalized() * newLen;
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    float st = std::max(0.0001f, smoothTime);
    float omega = 2.0f / st;
    float x = omega * deltaTime;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float orig = target;
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when out has passed the target, from either side: 0 to 10 landing on 10.2, or 10 to 0
    // landing on -0.2. It then stops on the target, and the velocity is cleared so the next call
    // does not carry it beyond.
    if ((orig - current > 0.0f) == (out > orig)) {
        out = orig;
        velocity = 0.0f;
    }
    return out;
}

float Mathf::SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                             float deltaTime) {
    // Restates the target on the near side of current: 350 towards 10 aims at 370. The result is
    // therefore not wrapped to 0..360.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, deltaTime);
}

int Mathf::FloorToInt(float v) {
    // A bare cast cuts towards zero and would turn -1.5 into -1; floor gives -2.
    return static_cast<int>(std::floor(v));
}
int Mathf::RoundToInt(float v) {
    return static_cast<int>(std::nearbyint(v));
}

// Runs past 1 and comes back: 0 at t = 0, about 1.088 at t = 0.5, and 1 at t = 1.
float Ease::outBack(float t) {
    const float s = 1.70158f;
    float u = t - 1.0f;
    return u * u * ((s + 1.0f) * u + s) + 1.0f;
}

float Ease::outElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    // The formula alone gives about 1.0005 at t = 1, so the end is pinned for the curve to finish
    // exactly.
    if (t >= 1.0f) return 1.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - 0.075f) * (2.0f * Mathf::PI) / 0.3f) + 1.0f;
}

float evaluateEase(EaseType type, float t) {
    switch (type) {
        case EaseType::OutBack:
            return Ease::outBack(t);
        case EaseType::OutElastic:
            return Ease::outElastic(t);
        case EaseType::Linear:
            break;
    }
    return t;
}

}  // namespace platform
