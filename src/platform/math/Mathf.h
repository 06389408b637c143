#pragma once
// Scalar and vector helpers with the exact forms the game's rules are written against.
#include "platform/math/Vec.h"

namespace platform {

struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;

    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    // a + (b − a)·Clamp01(t)
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }
    static float Repeat(float t, float length);
    // Shortest signed difference from current to target, in (−180, 180].
    static float DeltaAngle(float current, float target);
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    static float MoveTowards(float current, float target, float maxDelta);
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance);
    // Turns current towards target by at most maxRadians (no overshoot), moving its
    // length towards the target's by at most maxLengthDelta. Opposite vectors turn about the
    // world up axis (a walker reversing turns round on the ground), vertical ones about x.
    static Vec3 RotateTowards(Vec3 current, Vec3 target, float maxRadians, float maxLengthDelta);
    // Critically damped smoothing; velocity is carried between calls by the caller.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
    static float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                                 float deltaTime);
    static float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }
    static int FloorToInt(float v);
    static int RoundToInt(float v);  // halves to even
};

// Ease curves on t in [0, 1].
struct Ease {
    static float linear(float t) { return t; }
    static float outBack(float t);
    static float outElastic(float t);
};

enum class EaseType { Linear, OutBack, OutElastic };
float evaluateEase(EaseType type, float t);

}  // namespace platform
