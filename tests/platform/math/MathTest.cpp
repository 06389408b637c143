// Interpolation, angle helpers, smoothing, eases, rotations and the seeded random source.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <vector>

#include "platform/math/Mathf.h"
#include "platform/math/Quat.h"
#include "platform/math/Random.h"

using namespace platform;

namespace {

// Checks the math helpers mostly with tables of inputs and expected results. Functions that carry
// state are run over many steps instead: the damping functions update a velocity passed by
// reference, the look rotation remembers its last result, and the random source advances with each
// draw. Comparisons are loose where rounding accumulates, and exact where a repeated call must
// give the same value.
TEST(MathfTest, AngleHelpersTakeTheShorterArcAcrossZero) {
    // The interpolated angle is not wrapped. From 350 to 10 the shorter way is +20, so halfway is
    // 350 + 10 = 360 rather than 0; from 0 to 270 it is -90, so the end is -90 rather than 270.
    struct Case {
        float a, b, t, lerp, delta;
    } cases[] = {
        {350, 10, 0.5f, 360, 20},                                                    // across 0/360 forwards
        {10, 350, 0.5f, 0, -20},                                                     // and backwards
        {0, 180, 0.5f, 90, 180},                                                     // exactly opposite: +180
        {90, 90, 0.7f, 90, 0},    {0, 270, 1.0f, -90, -90}, {30, 60, 2.0f, 60, 30},  // t clamped
    };
    for (auto& c : cases) {
        EXPECT_FLOAT_EQ(Mathf::LerpAngle(c.a, c.b, c.t), c.lerp) << c.a << " -> " << c.b;
        EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.a, c.b), c.delta) << c.a << " -> " << c.b;
    }
}

TEST(MathfTest, LerpClampsAndMoveTowardsStopsAtTarget) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, -1), 2);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 3), 4);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    // The step of 3 is larger than the remaining 2, so the result is the target itself.
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 2, 3), 2);
    // The step is a size without sign; the direction comes from the target.
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, -10, 3), -3);
    Vec3 v = Mathf::MoveTowards(Vec3{0, 0, 0}, Vec3{0, 0, 10}, 4);
    EXPECT_FLOAT_EQ(v.z, 4);
}

TEST(MathfTest, SmoothDampConvergesWithoutOvershoot) {
    for (float target : {10.0f, -10.0f}) {
        // The velocity is passed by reference and carries the motion from frame to frame, so each
        // run needs its own, starting at 0.
        float x = 0, vel = 0;
        // 600 frames of 1/60 s are 10 seconds, far longer than the smoothing time of 0.3 s, so the
        // value must have settled.
        for (int i = 0; i < 600; ++i) {
            x = Mathf::SmoothDamp(x, target, vel, 0.3f, 1.0f / 60);
            // Comparing magnitudes lets one check serve both the positive and the negative target.
            ASSERT_LE(std::fabs(x), std::fabs(target) + 1e-4f) << "overshoot at frame " << i;
        }
        EXPECT_NEAR(x, target, 1e-3f);
    }
}

TEST(MathfTest, SmoothDampAngleTurnsTheShortWayAndSettles) {
    float a = 350, vel = 0;
    // The short way from 350 to 20 is +30, so the value heads for 380. The result is kept apart
    // from a, but the call already changes vel, so the loop starts at 350 with some speed.
    float first = Mathf::SmoothDampAngle(a, 20, vel, 0.2f, 1.0f / 60);
    EXPECT_GT(first, 350) << "moves up through 360, not down through 180";
    for (int i = 0; i < 600; ++i) a = Mathf::SmoothDampAngle(a, 20, vel, 0.2f, 1.0f / 60);
    // The settled angle is near 380, and Repeat folds it back to 20.
    EXPECT_NEAR(Mathf::Repeat(a, 360), 20, 1e-3f);
}

TEST(MathfTest, SmoothDampMatchesTheClosedFormStep) {
    // One step from rest: change 10, omega 2/0.5 = 4, x = 4 * 0.1 = 0.4.
    float vel = 0;
    float out = Mathf::SmoothDamp(0, 10, vel, 0.5f, 0.1f);
    // The decay factor approximates exp(-x) by a cubic in the denominator. For x = 0.4 that is 1 /
    // 1.49184, about 0.6703.
    float x = 0.4f, e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float temp = (0 + 4 * -10.0f) * 0.1f;
    // The -10 is the start minus the target. With temp = -4 the position is 10 - 14 * 0.6703,
    // about 0.616, and the velocity below is 16 * 0.6703, about 10.7.
    EXPECT_FLOAT_EQ(out, 10 + (-10 + temp) * e);
    EXPECT_FLOAT_EQ(vel, (0 - 4 * temp) * e);
}

TEST(EaseTest, EasesAtTheEndsAndInside) {
    struct Case {
        EaseType type;
        float t, expected;
    } cases[] = {
        {EaseType::Linear, 0.3f, 0.3f},
        {EaseType::OutBack, 0, 0},
        {EaseType::OutBack, 1, 1},
        {EaseType::OutBack, 0.5f, 1.0876975f},  // overshoots
        {EaseType::OutElastic, 0, 0},
        {EaseType::OutElastic, 1, 1},
        {EaseType::OutElastic, 0.5f, 1.015625f},  // 2^-5 * sin(...) + 1 at its crest
    };
    // Results above 1 between the ends are intended for the back and elastic eases, so
    // evaluateEase must not clamp its result.
    for (auto& c : cases) EXPECT_NEAR(evaluateEase(c.type, c.t), c.expected, 1e-5f) << c.t;
}

TEST(QuatTest, EulerAppliesZThenXThenYAndReadsBackInRange) {
    Quat q = Quat::euler(0, 90, 0);
    Vec3 f = q * Vec3::forward();
    EXPECT_NEAR(f.x, 1, 1e-6f);
    EXPECT_NEAR(f.z, 0, 1e-6f);
    // z first, then x, then y: the up vector after Euler(90, 0, 90).
    Vec3 u = Quat::euler(90, 0, 90) * Vec3::up();
    // The z turn takes up to (-1, 0, 0), which the x turn leaves alone. In the opposite order the
    // result would be (0, 0, 1), so this input tells the two orders apart.
    Vec3 expected = Quat::angleAxis(90, Vec3::right()) * (Quat::angleAxis(90, Vec3::forward()) * Vec3::up());
    EXPECT_NEAR(u.x, expected.x, 1e-6f);
    EXPECT_NEAR(u.y, expected.y, 1e-6f);
    EXPECT_NEAR(u.z, expected.z, 1e-6f);
    struct Case {
        Vec3 in, out;
    } cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 370, 0}, {0, 10, 0}},
        {{0, 0, 0}, {0, 0, 0}},
    };
    // Angles are read back between 0 and 360: -10 returns as 350 and 370 as 10.
    for (auto& c : cases) {
        Vec3 e = Quat::euler(c.in).eulerAngles();
        EXPECT_NEAR(e.x, c.out.x, 1e-3f);
        EXPECT_NEAR(e.y, c.out.y, 1e-3f);
        EXPECT_NEAR(e.z, c.out.z, 1e-3f);
    }
}

TEST(QuatTest, LookRotationPointsZAlongForward) {
    // Rotating the unit forward vector gives a unit vector, so the direction is normalized to be
    // comparable with it.
    Vec3 dir = Vec3{1, 0, 1}.normalized();
    Quat q = Quat::lookRotation(dir);
    Vec3 f = q * Vec3::forward();
    EXPECT_NEAR(f.x, dir.x, 1e-6f);
    EXPECT_NEAR(f.z, dir.z, 1e-6f);
    EXPECT_NEAR(q.eulerAngles().y, 45, 1e-3f);
    Vec3 r = q * Vec3::right();
    EXPECT_NEAR(r.y, 0, 1e-6f) << "x stays horizontal with up = y";
}

// The last look rotation is remembered: repeated inputs, in any order, give what each gives
// on its own, and a change of either input (forward or up, or only the sign of a zero) is a
// new rotation.
TEST(QuatTest, LookRotationsInAnyOrderGiveEachItsOwn) {
    struct Look {
        Vec3 forward, up;
    };
    // The fifth look differs from the first only in the sign of a zero. In the last one forward
    // and up are parallel, so up cannot fix the roll, but z must still follow forward.
    const Look looks[] = {
        {{0, 0, 1}, {0, 1, 0}}, {{0, 0, 1}, {1, 0, 0}},     {{1, 0, 1}, {0, 1, 0}},
        {{1, 0, 1}, {0, 0, 1}}, {{-0.0f, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 1, 0}},
    };
    // Each on its own: the rotation's z is along forward, and its x is across up and forward.
    std::vector<Quat> alone;
    for (const Look& l : looks) {
        // Replaces the remembered look, so the reference result below is worked out afresh.
        Quat::lookRotation({3, 2, 1}, {0, 1, 0});  // something else in between
        alone.push_back(Quat::lookRotation(l.forward, l.up));
        const Vec3 f = alone.back() * Vec3::forward();
        const Vec3 want = l.forward.normalized();
        EXPECT_NEAR(f.x, want.x, 1e-6f);
        EXPECT_NEAR(f.y, want.y, 1e-6f);
        EXPECT_NEAR(f.z, want.z, 1e-6f);
    }
    for (int round = 0; round < 3; ++round)
        for (size_t i = 0; i < std::size(looks); ++i) {
            // 5 shares no factor with the 6 looks, so each round visits each look once: 0, 5, 4,
            // 3, 2, 1 and then 1, 0, 5, 4, 3, 2.
            const size_t k = (i * 5 + static_cast<size_t>(round)) % std::size(looks);  // another order
            const Quat q = Quat::lookRotation(looks[k].forward, looks[k].up);
            EXPECT_EQ(q, alone[k]) << "look " << k << " in round " << round;
            // Repeats the inputs of the call just made, the case where the remembered rotation
            // applies.
            EXPECT_EQ(Quat::lookRotation(looks[k].forward, looks[k].up), q) << "the same again at once";
        }
}

TEST(VectorTest, RotateTowardsTurnsByAtMostTheAngleAndKeepsLength) {
    Vec3 from{0, 0, 2}, to{2, 0, 0};
    Vec3 r = Mathf::RotateTowards(from, to, Mathf::PI / 4, 0);
    EXPECT_NEAR(r.length(), 2, 1e-5f);
    EXPECT_NEAR(std::atan2(r.x, r.z), Mathf::PI / 4, 1e-5f);
    // The vectors are 90 degrees apart and 180 are allowed, so the turn ends at the target.
    Vec3 all = Mathf::RotateTowards(from, to, Mathf::PI, 0);
    EXPECT_NEAR(all.x, 2, 1e-5f) << "no overshoot past the target";
    EXPECT_NEAR(all.z, 0, 1e-5f);
}

TEST(VectorTest, RotateTowardsTurnsOppositeVectorsAboutUp) {
    // Opposite vectors do not define a plane to turn in, so an axis has to be chosen. The target's
    // length is 1, yet the result keeps the length 2.
    Vec3 r = Mathf::RotateTowards({0, 0, 2}, {0, 0, -1}, Mathf::PI / 2, 0);
    EXPECT_NEAR(r.y, 0, 1e-6f) << "a reversed heading stays on the ground";
    // Either side is accepted, since both are equally short ways round.
    EXPECT_NEAR(std::fabs(r.x), 2, 1e-5f);
    EXPECT_NEAR(r.z, 0, 1e-5f);
    // Here up lies along the vectors and cannot be the axis; only the length and the quarter turn
    // are checked, not the side.
    Vec3 v = Mathf::RotateTowards({0, 1, 0}, {0, -1, 0}, Mathf::PI / 2, 0);
    EXPECT_NEAR(v.length(), 1, 1e-5f);
    EXPECT_NEAR(v.y, 0, 1e-5f);
}

TEST(RandomTest, SameSeedSameSequenceAndRangesHold) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        int x = a.range(1, 4);
        EXPECT_EQ(x, b.range(1, 4));
        EXPECT_GE(x, 1);
        EXPECT_LT(x, 4);
        // The integer range leaves out its upper bound, while the float checks accept both ends.
        float f = a.range(-1.0f, 1.0f);
        // The value is dropped, but b has to make the same draws as a to stay in step with it.
        b.range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
        differs |= c.range(1, 1000) != Random(42).range(1, 1000);
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(a.range(5, 5), 5) << "an empty range gives its minimum";
}

}  // namespace
