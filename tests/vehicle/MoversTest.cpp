// The two small movers: PlayerMovement's glide to a destination and Rotater's wheel spin.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/math/Quat.h"
#include "vehicle/PlayerMovement.h"
#include "vehicle/Rotater.h"

namespace {

using platform::GameObject;
using platform::Quat;
using platform::Vec3;
using platform::World;
using vehicle::PlayerMovement;
using vehicle::Rotater;

// For rotated vectors, which carry rounding error. Tests that demand an exact landing compare
// positions with == instead.
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class PlayerMovementTest : public ::testing::Test {
  protected:
    World world;
    // Both objects are created in the world, so the world has to be declared before them.
    GameObject& mover = world.createObject("Mover");
    GameObject& goal = world.createObject("Goal");

    PlayerMovement& addMovement(bool withDestination) {
        // Set before the first frame, since Start measures the journey from it: 4 units along z.
        goal.transform().setPosition({0, 0, 4});
        auto& m = mover.AddComponent<PlayerMovement>();
        if (withDestination) m.destination = &goal;
        return m;
    }
};

TEST_F(PlayerMovementTest, ClosesAGrowingShareOfTheGapAndLandsExactlyOnTheDestination) {
    auto& m = addMovement(true);
    world.runFrames(1);  // Start measures the journey
    EXPECT_TRUE(m.isMoving);
    EXPECT_FLOAT_EQ(m.journeyLength, 4.0f);

    // Each step moves t = elapsed × 2 / 4 of the remaining gap: far faster than a straight
    // line at speed 2 once t has grown.
    world.runFor(1.0);
    // A straight run at speed 2 would be at z 2 after one second. Here the share has grown to
    // about 1 × 2 / 4 = 0.5 of the remaining gap per step, so the mover is well past 2.5 but not
    // yet there.
    const float z = mover.transform().position().z;
    EXPECT_GT(z, 2.0f + 0.5f);
    EXPECT_LT(z, 4.0f);
    EXPECT_TRUE(m.isMoving);

    // At two seconds the share reaches 2 × 2 / 4 = 1, the whole gap, so the last step lands
    // exactly on the goal and the position can be compared without a tolerance.
    world.runFor(1.1);
    EXPECT_EQ(mover.transform().position(), goal.transform().position());
    EXPECT_FALSE(m.isMoving);
}

TEST_F(PlayerMovementTest, FollowsADestinationThatMoves) {
    addMovement(true);
    world.runFor(1.0);
    // The goal moves in mid-journey. The share still reaches 1 at about two seconds, and the final
    // step takes the goal's position of that moment, so the mover ends at x 3 too.
    goal.transform().setPosition({3, 0, 4});
    world.runFor(1.2);
    EXPECT_EQ(mover.transform().position(), (Vec3{3, 0, 4}));
}

TEST_F(PlayerMovementTest, WithoutADestinationNothingEverMoves) {
    auto& m = addMovement(false);
    world.runFrames(5);
    // Start has already passed without a destination; asking for the movement by hand must be just
    // as harmless.
    m.StartMovement();
    world.runFrames(60);
    EXPECT_FALSE(m.isMoving);
    EXPECT_EQ(mover.transform().position(), Vec3::zero());
}

TEST_F(PlayerMovementTest, StartingOnTheDestinationCompletesAtOnceWithoutDividingByZero) {
    auto& m = addMovement(true);
    // Done after addMovement, which places the goal, and before the first frame, so that Start
    // measures a journey of length 0.
    mover.transform().setPosition(goal.transform().position());
    world.runFrames(3);
    EXPECT_FALSE(m.isMoving);
    const Vec3 p = mover.transform().position();
    // Dividing by that length would give NaN coordinates; testing for them separately makes such a
    // failure plain to read.
    EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
    EXPECT_EQ(p, goal.transform().position());
}

TEST_F(PlayerMovementTest, StartMovementAgainRestartsFromWhereTheObjectIs) {
    auto& m = addMovement(true);
    world.runFor(1.0);
    const Vec3 halfway = mover.transform().position();
    m.StartMovement();
    // The length is measured again from where the mover stands, not from its first position, so it
    // is only the rest of the original 4.
    EXPECT_NEAR(m.journeyLength, 4.0f - halfway.z, 1e-5f);
    // The start time is reset as well. If it kept the old one, the share would carry on from its
    // grown value instead of beginning small.
    EXPECT_NEAR(m.startTime, static_cast<float>(world.time().time), 1e-5f);
    world.runFrames(1);
    // The restart begins with a small share again, so the first step is short.
    EXPECT_LT(mover.transform().position().z - halfway.z, 0.1f);
}

class RotaterTest : public ::testing::Test {
  protected:
    World world;
    GameObject& car = world.createObject("Car");
    GameObject& front = car.createChild("Front");
    GameObject& back = car.createChild("Back");
    GameObject& spare = car.createChild("Spare");
};

TEST_F(RotaterTest, TurnsTheFirstTwoWheelsAboutTheirOwnAxes) {
    // The front wheel is already rolled 90° about z: its own x axis is world y.
    front.transform().setLocalRotation(Quat::euler(0, 0, 90));
    const Quat frontStart = front.transform().localRotation();
    auto& r = car.AddComponent<Rotater>();
    // Three wheels are listed, but only the first two turn; the spare shows that later entries are
    // left alone.
    r.Tyres = {&front, &back, &spare};
    // Degrees per second about each axis, scaled by Speed: 90 × 1 over one second makes a quarter
    // turn.
    r.Dic = {90, 0, 0};
    r.Speed = 1;
    world.runFor(1.0);

    // 90° about the wheel's own x axis, applied after its current rotation.
    const Quat want = frontStart * Quat::euler(90, 0, 0);
    // The turned forward vectors are compared, not the quaternions, because q and -q are the same
    // rotation. The wider tolerance takes up the rounding of some 60 small turns.
    expectNear(front.transform().localRotation() * Vec3::forward(), want * Vec3::forward(), 1e-3f);
    // The back wheel starts unrotated, so 90° about x tips its forward from (0, 0, 1) to (0, -1,
    // 0).
    expectNear(back.transform().localRotation() * Vec3::forward(), Vec3{0, -1, 0}, 1e-3f);
    EXPECT_EQ(spare.transform().localRotation(), Quat::identity());
}

TEST_F(RotaterTest, SpeedZeroLeavesTheWheelsAlone) {
    front.transform().setLocalRotation(Quat::euler(10, 20, 30));
    const Quat before = front.transform().localRotation();
    auto& r = car.AddComponent<Rotater>();
    r.Tyres = {&front, &back};
    // Speed is left at its default of 0. At speed 1 these 30 frames would make half a turn about
    // y, so a wheel that moved would be noticed.
    r.Dic = {0, 360, 0};
    world.runFrames(30);
    EXPECT_EQ(front.transform().localRotation(), before);
    EXPECT_EQ(back.transform().localRotation(), Quat::identity());
}

TEST_F(RotaterTest, FewerThanTwoWheelsIsReportedOnceAndTheOneWheelStillTurns) {
    // Created before the component, so that an error from its first frame is caught.
    platform::LogCapture log;
    auto& r = car.AddComponent<Rotater>();
    r.Tyres = {&front};
    r.Dic = {0, 90, 0};
    r.Speed = 1;
    world.runFor(1.0);
    // One error after 60 frames: the short list is reported once and not on each update.
    EXPECT_EQ(log.errors().size(), 1u);
    EXPECT_TRUE(log.contains("Rotater on \"Car\" has 1 tyres"));
    // 90° about y turns forward from +z to +x, so the single wheel makes its full quarter turn
    // despite the error.
    expectNear(front.transform().localRotation() * Vec3::forward(), Vec3{1, 0, 0}, 1e-3f);
}

}  // namespace
