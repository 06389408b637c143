// Tweens in game time: values at sample times for each ease, delays, start values taken when
// a tween starts, removal with the object, a stopped clock, and hidden objects.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/anim/Tween.h"
#include "platform/anim/TweenSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"

using platform::EaseType;
using platform::GameObject;
using platform::Tween;
using platform::Vec3;

namespace {

constexpr float kFrame = 0.0625f;  // 1/16 s: sample times fall exactly on frames

struct TweenScene : testing::Test {
    platform::World world;
    GameObject& box = world.createObject("Box");

    // kFrame is a power of two, so the steps add up without rounding: 16 frames are exactly 1 s.
    // The exact comparisons at the ends of tweens rely on this.
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(kFrame);
    }
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }
    size_t live() { return world.system<platform::TweenSystem>().count(); }
};

// A tolerance of 0 asks for exact equality, used where a tween has ended and must sit on its
// target, not merely close to it.
void expectVec(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Fractions may exceed 1, as OutBack and OutElastic overshoot the target before settling on it.
struct EaseCase {
    const char* name;
    EaseType ease;
    float at[3];  // eased fraction at 0.25, 0.5 and 0.75 of the duration
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const EaseCase& c, std::ostream* os) {
    *os << c.name;
}

class TweenEase : public TweenScene, public testing::WithParamInterface<EaseCase> {};

TEST_P(TweenEase, EveryPropertyFollowsTheCurveAndEndsOnTheTarget) {
    GameObject& scaled = world.createObject("Scaled");
    GameObject& moved = world.createObject("Moved");
    GameObject& slid = world.createObject("Slid");
    GameObject& turned = world.createObject("Turned");
    // Starts away from zero show that the curve runs from the current value to the target. With
    // OutBack at half time x is 1 + 4 * 1.0876975, about 5.35, already past the target 5; z starts
    // on its target and must not move.
    moved.transform().setLocalPosition({1, 2, 3});
    slid.transform().setLocalPosition({-4, 5, 6});
    int completions = 0;
    const EaseType ease = GetParam().ease;
    Tween::scale(scaled, {1.2f, 1.2f, 1.2f}, 1).setEase(ease).setOnComplete([&] { ++completions; });
    Tween::moveLocal(moved, {5, -2, 3}, 1).setEase(ease);
    Tween::moveLocalX(slid, 0, 1).setEase(ease);
    Tween::rotate(turned, {0, 90, 0}, 1).setEase(ease);

    for (int i = 0; i < 3; ++i) {
        // Four frames are a quarter of the duration, so the three passes land on the three
        // fractions of the case.
        frames(4);
        float e = GetParam().at[i];
        SCOPED_TRACE("sample " + std::to_string(i));
        expectVec(scaled.transform().localScale(), Vec3{1, 1, 1} + Vec3{0.2f, 0.2f, 0.2f} * e);
        expectVec(moved.transform().localPosition(), Vec3{1, 2, 3} + Vec3{4, -4, 0} * e);
        expectVec(slid.transform().localPosition(), Vec3{-4 + 4 * e, 5, 6});
        expectVec(turned.transform().localEulerAngles(), Vec3{0, 90 * e, 0}, 0.02f);
    }
    EXPECT_EQ(completions, 0);
    frames(4);
    expectVec(scaled.transform().localScale(), {1.2f, 1.2f, 1.2f}, 0);
    expectVec(moved.transform().localPosition(), {5, -2, 3}, 0);
    expectVec(slid.transform().localPosition(), {0, 5, 6}, 0);
    expectVec(turned.transform().localEulerAngles(), {0, 90, 0}, 0.02f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(live(), 0u);
    // Running on past the end shows that a finished tween does not report completion again.
    frames(4);
    EXPECT_EQ(completions, 1);
}

// The last argument names each case in the test's name, which would otherwise end in a bare index.
// GoogleTest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(
    Eases, TweenEase,
    testing::Values(EaseCase{"Linear", EaseType::Linear, {0.25f, 0.5f, 0.75f}},
                    EaseCase{"OutBack", EaseType::OutBack, {0.8174097f, 1.0876975f, 1.0641366f}},
                    EaseCase{"OutElastic", EaseType::OutElastic, {0.9116117f, 1.015625f, 1.0055243f}}),
    [](const testing::TestParamInfo<EaseCase>& testInfo) { return std::string(testInfo.param.name); });

// After 0.5 s of delay and half the motion, x is 4 + (10 - 4) * 0.5 = 7. A start value taken when
// the tween was made would give 5 instead.
TEST_F(TweenScene, DelayHoldsTheValueAndTheStartIsTakenWhenItStarts) {
    Tween::moveLocalX(box, 10, 1).setDelay(0.5f);
    EXPECT_TRUE(Tween::isTweening(box));
    frames(4);
    EXPECT_EQ(box.transform().localPosition().x, 0);
    box.transform().setLocalPosition({4, 0, 0});  // moved by something else during the delay
    frames(4);
    EXPECT_FLOAT_EQ(box.transform().localPosition().x, 4);
    frames(8);
    EXPECT_FLOAT_EQ(box.transform().localPosition().x, 7);
    frames(8);
    EXPECT_FLOAT_EQ(box.transform().localPosition().x, 10);
    EXPECT_FALSE(Tween::isTweening(box));
}

// The delay of 0.1 s ends inside the second frame, and the remaining 0.025 s is not lost: 100 *
// 0.025 = 2.5. Dropping it would make delayed tweens late by up to a frame.
TEST_F(TweenScene, TimePastTheDelayInTheSameStepCounts) {
    Tween::moveLocalY(box, 100, 1).setDelay(0.1f);
    frames(1);
    EXPECT_EQ(box.transform().localPosition().y, 0);
    frames(1);  // 0.125 s: 0.025 s into the motion
    EXPECT_NEAR(box.transform().localPosition().y, 2.5f, 1e-4f);
}

// Other code adds 1 to x before each of the 8 frames. The tween must write z into the position as
// it is now; writing back the whole starting vector would undo those steps and leave x at 0.
TEST_F(TweenScene, SingleAxisMoveLeavesTheOtherAxesToOtherCode) {
    Tween::moveLocalZ(box, 8, 0.5f);
    for (int i = 1; i <= 8; ++i) {
        Vec3 p = box.transform().localPosition();
        box.transform().setLocalPosition({p.x + 1, p.y, p.z});
        frames(1);
    }
    expectVec(box.transform().localPosition(), {8, 0, 8}, 0);
}

TEST_F(TweenScene, RotationTakesTheShorterWayRound) {
    box.transform().setLocalEulerAngles({0, 350, 0});
    Tween::rotate(box, {0, 10, 0}, 1);
    frames(8);
    // Halfway from 350 to 10 by the short way is 0, which may also read as just under 360, so the
    // difference is compared and not the angle. The long way would be at 180 here.
    EXPECT_NEAR(platform::Mathf::DeltaAngle(box.transform().localEulerAngles().y, 0), 0, 0.02f);
    frames(8);
    EXPECT_NEAR(box.transform().localEulerAngles().y, 10, 0.02f);
}

TEST_F(TweenScene, NewestOfOverlappingTweensWins) {
    // The card turned away and back in one operation stays facing front.
    Tween::rotate(box, {0, 90, 0}, 0.2f);
    // Both tweens write the same rotation in each frame, so the later one has to be applied last.
    // After two frames the first alone would stand at 56.25 degrees. Both end in the fourth frame,
    // where the order matters once more.
    Tween::rotate(box, {0, 0, 0}, 0.2f);
    frames(2);
    EXPECT_NEAR(box.transform().localEulerAngles().y, 0, 0.02f);
    frames(4);
    EXPECT_NEAR(box.transform().localEulerAngles().y, 0, 0.02f);
    EXPECT_EQ(live(), 0u);
}

// With no duration there is no elapsed fraction to compute, as it would divide by zero. The second
// frame reaches the delay of 0.125 s exactly, and the jump and the completion both happen in it.
TEST_F(TweenScene, ZeroDurationJumpsWhenItStarts) {
    bool done = false;
    Tween::scale(box, {2, 2, 2}, 0).setDelay(0.125f).setOnComplete([&] { done = true; });
    frames(1);
    expectVec(box.transform().localScale(), {1, 1, 1}, 0);
    frames(1);
    expectVec(box.transform().localScale(), {2, 2, 2}, 0);
    EXPECT_TRUE(done);
}

TEST_F(TweenScene, DestroyingTheObjectRemovesItsTweensWithoutCompletion) {
    GameObject& row = box.createChild("Row");
    int completions = 0;
    Tween::moveLocalX(row, 5, 1).setOnComplete([&] { ++completions; });
    // Still in its delay when the object goes, so waiting tweens are covered as well as running
    // ones.
    Tween::scale(row, {2, 2, 2}, 1).setDelay(3).setOnComplete([&] { ++completions; });
    frames(4);
    world.destroy(box);  // the parent: its subtree goes with it
    EXPECT_FALSE(Tween::isTweening(row));
    EXPECT_EQ(live(), 0u);
    frames(40);  // past both ends; the memory is gone, the system must not touch it
    EXPECT_EQ(completions, 0);
}

// Cancelled at half time, the box stays at 2.5: it neither jumps to the target nor returns to its
// start.
TEST_F(TweenScene, CancelRemovesWithoutCompletion) {
    bool done = false;
    Tween::moveLocalX(box, 5, 1).setOnComplete([&] { done = true; });
    frames(8);
    Tween::cancel(box);
    EXPECT_FALSE(Tween::isTweening(box));
    frames(16);
    EXPECT_FLOAT_EQ(box.transform().localPosition().x, 2.5f);
    EXPECT_FALSE(done);
}

TEST_F(TweenScene, StoppedClockHoldsThem) {
    Tween::moveLocalX(box, 10, 1).setDelay(0.25f);
    frames(8);  // 0.25 s into the motion
    ASSERT_FLOAT_EQ(box.transform().localPosition().x, 2.5f);
    platform::Time::setTimeScale(0);
    frames(100);
    EXPECT_FLOAT_EQ(box.transform().localPosition().x, 2.5f);
    EXPECT_TRUE(Tween::isTweening(box));
    // The 8 frames count as 0.25 s, which with the 0.25 s before the stop makes half the motion,
    // so x is 5.
    platform::Time::setTimeScale(0.5f);  // half speed: 8 frames make 0.25 s
    frames(8);
    EXPECT_FLOAT_EQ(box.transform().localPosition().x, 5);
}

// Tweens differ here from Animator motions, which pause on a hidden object. The 12 frames are the
// delay of 0.5 s plus the 0.25 s of motion, so the row has arrived before the panel is shown.
TEST_F(TweenScene, RunsOnAHiddenObjectOnSchedule) {
    // A leaderboard row on a result panel that opens later slides in on its own clock.
    GameObject& panel = world.createObject("RankPanel");
    GameObject& row = panel.createChild("Row");
    row.transform().setLocalPosition({-800, 0, 0});
    panel.SetActive(false);
    Tween::moveLocalX(row, 0, 0.25f).setDelay(0.5f).setEase(EaseType::OutBack);
    frames(12);
    EXPECT_FLOAT_EQ(row.transform().localPosition().x, 0);
    panel.SetActive(true);
    EXPECT_FALSE(Tween::isTweening(row));
}

// Makes one tween from inside a frame's update. The flag matters: without it each frame would add
// another tween starting from wherever the box is by then.
struct Starter : platform::Component {
    void Update() override {
        if (started) return;
        started = true;
        Tween::moveLocalX(gameObject(), 16, 1);
    }
    bool started = false;
};

// The tween made in the first frame's Update gets none of that frame's time. The next frame moves
// it by a sixteenth of 16, which is 1.
TEST_F(TweenScene, ATweenMadeDuringAFrameFirstAdvancesInTheNext) {
    box.AddComponent<Starter>();
    frames(1);
    EXPECT_EQ(box.transform().localPosition().x, 0);
    frames(1);
    EXPECT_FLOAT_EQ(box.transform().localPosition().x, 1);
}

// The completion runs after the final value is written, so it sees x at 1 and the next tween
// starts from there: one of its two frames later x is 2. It also adds a tween while the system is
// still working through a step, which the system has to allow.
TEST_F(TweenScene, ACompletionMayStartTheNextTween) {
    std::vector<float> atStart;
    Tween::moveLocalX(box, 1, 0.125f).setOnComplete([&] {
        atStart.push_back(box.transform().localPosition().x);
        Tween::moveLocalX(box, 3, 0.125f);
    });
    frames(2);
    EXPECT_EQ(atStart, std::vector<float>{1});
    EXPECT_TRUE(Tween::isTweening(box));
    frames(1);
    EXPECT_FLOAT_EQ(box.transform().localPosition().x, 2);
    frames(1);
    EXPECT_FLOAT_EQ(box.transform().localPosition().x, 3);
    EXPECT_EQ(live(), 0u);
}

}  // namespace
