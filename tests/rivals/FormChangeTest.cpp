// The rivals' form changes: which body each one swaps in from which, where the new body stands,
// the speed it sets, whether it restarts a paused rival, and that it frees the latch.
#include <gtest/gtest.h>

#include <optional>

#include "RivalRig.h"

namespace rivals_test {
namespace {

using Op = void (rivals::AIController::*)();
using A = rivals::AIController;

// One row of the table: op is run on a rival showing source, and the other fields say what must
// hold afterwards. The test halts and pauses the rival first, so a row without a speed expects 0,
// and restarts is the value enabled() must have after the change.
struct SwapCase {
    const char* name;
    Op op;
    Form source;
    std::optional<Form> target;  // none: nothing to swap from
    std::optional<float> speed;  // none: the speed stays
    bool restarts;
};

// GoogleTest prints a failing row with this, and finds it because it sits in the namespace of
// SwapCase. The source shows as its child index, not as a name.
std::ostream& operator<<(std::ostream& o, const SwapCase& c) {
    return o << c.name << " from " << game::childIndex(c.source);
}

// Each change also has a row whose source it does not accept, expecting no target. Restarting
// depends on the pair, not on the change alone: Into_Character restarts a rival coming from the
// Drill but leaves one coming from the Car paused.
const SwapCase kSwaps[] = {
    {"Into_Car", &A::Into_Car, Form::Character, Form::Car, 8, false},
    {"Into_Car", &A::Into_Car, Form::Helicopter, Form::Car, 8, false},
    {"Into_Car", &A::Into_Car, Form::Boat, Form::Car, 8, false},
    {"Into_Car", &A::Into_Car, Form::Glider, Form::Car, 8, false},
    {"Into_Car", &A::Into_Car, Form::Drill, std::nullopt, std::nullopt, false},
    {"Into_Character", &A::Into_Character, Form::Car, Form::Character, 5, false},
    {"Into_Character", &A::Into_Character, Form::Drill, Form::Character, 5, true},
    {"Into_Character", &A::Into_Character, Form::Boat, Form::Character, 5, true},
    {"Into_Character", &A::Into_Character, Form::QuadBike, Form::Character, 5, true},
    {"Into_Character", &A::Into_Character, Form::Bike, Form::Character, 5, true},
    {"Into_Character", &A::Into_Character, Form::SnowMobile, std::nullopt, std::nullopt, false},
    {"Into_Drill", &A::Into_Drill, Form::Character, Form::Drill, 8, false},
    {"Into_Drill", &A::Into_Drill, Form::Boat, Form::Drill, 8, false},
    {"Into_Drill", &A::Into_Drill, Form::Helicopter, Form::Drill, 8, false},
    {"Into_Drill", &A::Into_Drill, Form::SnowMobile, Form::Drill, 8, false},
    {"Into_Drill", &A::Into_Drill, Form::Bike, Form::Drill, 8, false},
    {"Into_Drill", &A::Into_Drill, Form::Car, std::nullopt, std::nullopt, false},
    {"Into_Boat", &A::Into_Boat, Form::Drill, Form::Boat, 8, false},
    {"Into_Boat", &A::Into_Boat, Form::Car, Form::Boat, 8, false},
    {"Into_Boat", &A::Into_Boat, Form::Character, Form::Boat, 8, false},
    {"Into_Boat", &A::Into_Boat, Form::Bike, std::nullopt, std::nullopt, false},
    {"Into_Helicopter", &A::Into_Helicopter, Form::Car, Form::Helicopter, std::nullopt, false},
    {"Into_Helicopter", &A::Into_Helicopter, Form::Drill, Form::Helicopter, std::nullopt, false},
    {"Into_Helicopter", &A::Into_Helicopter, Form::Character, Form::Helicopter, std::nullopt, false},
    {"Into_Helicopter", &A::Into_Helicopter, Form::Bike, Form::Helicopter, std::nullopt, false},
    {"Into_Helicopter", &A::Into_Helicopter, Form::Helicopter, std::nullopt, std::nullopt, false},
    {"Into_Quad", &A::Into_Quad, Form::Character, Form::QuadBike, 8, false},
    {"Into_Quad", &A::Into_Quad, Form::Glider, Form::QuadBike, 8, false},
    {"Into_Quad", &A::Into_Quad, Form::Car, Form::QuadBike, 8, false},
    {"Into_Quad", &A::Into_Quad, Form::Boat, std::nullopt, std::nullopt, false},
    {"Into_Glide", &A::Into_Glide, Form::Character, Form::Glider, std::nullopt, false},
    {"Into_Glide", &A::Into_Glide, Form::Car, Form::Glider, std::nullopt, true},
    {"Into_Glide", &A::Into_Glide, Form::Bike, Form::Glider, std::nullopt, true},
    {"Into_Glide", &A::Into_Glide, Form::SnowMobile, Form::Glider, std::nullopt, true},
    {"Into_Glide", &A::Into_Glide, Form::Drill, Form::Glider, std::nullopt, true},
    {"Into_Glide", &A::Into_Glide, Form::QuadBike, std::nullopt, std::nullopt, false},
    {"Into_Bike", &A::Into_Bike, Form::Helicopter, Form::Bike, 8, false},
    {"Into_Bike", &A::Into_Bike, Form::Boat, Form::Bike, 8, true},
    {"Into_Bike", &A::Into_Bike, Form::SnowMobile, Form::Bike, 8, true},
    {"Into_Bike", &A::Into_Bike, Form::Glider, Form::Bike, 8, false},
    {"Into_Bike", &A::Into_Bike, Form::Drill, Form::Bike, 8, true},
    {"Into_Bike", &A::Into_Bike, Form::Character, std::nullopt, std::nullopt, false},
    {"Into_SnowMobile", &A::Into_SnowMobile, Form::Character, Form::SnowMobile, 8, false},
    {"Into_SnowMobile", &A::Into_SnowMobile, Form::Bike, Form::SnowMobile, 8, false},
    {"Into_SnowMobile", &A::Into_SnowMobile, Form::Glider, Form::SnowMobile, 8, false},
    {"Into_SnowMobile", &A::Into_SnowMobile, Form::Drill, Form::SnowMobile, 8, false},
    // No source, but its pre-step sets every rival's speed to 8 all the same.
    {"Into_SnowMobile", &A::Into_SnowMobile, Form::Boat, std::nullopt, 8, false},
};

class FormChanges : public ::testing::TestWithParam<SwapCase> {};

// Sets the rival up with values the change has to overwrite, then calls the change directly
// through the member pointer. No frame runs in between, so neither the probe nor a delayed call
// can alter the result.
TEST_P(FormChanges, SwapTheBodyInPlaceSetSpeedRestartAndFreeTheLatch) {
    const SwapCase& c = GetParam();
    RivalRig rig;
    rivals::AIController& ai = rig.controller(1);
    rig.become(1, c.source);
    // As a sensing rule leaves it: latch set, halted, paused; the body up in the air, as a
    // flying body leaves it.
    GameObject& source = rig.body(1, c.source);
    source.transform().setLocalPosition({0, 3.5f, 0.25f});
    // Read after the move and in world space, so it is the spot the new body has to take over.
    const Vec3 where = source.transform().position();
    ai.once = true;
    // Zero marks an untouched speed: the check below falls back to 0 for a row without one, so
    // Into_Glide from the Car must end at 0 and Into_Car from the Boat at 8.
    ai.moveSpeed = 0;
    ai.setEnabled(false);
    // Aims the probe at a body that is neither source nor target in the table, so the last check
    // passes only if the change aimed it anew.
    ai.RayTransform = &rig.body(1, Form::Roller);

    (ai.*c.op)();

    // Holds for rows without a target too: a change that finds no source must still free the
    // latch, or it would go on blocking the markers for later changes.
    EXPECT_FALSE(ai.once);
    // Rules out both ways a swap can go wrong: old and new body shown together, or neither.
    EXPECT_EQ(rig.shownCount(1), 1);
    if (c.target) {
        EXPECT_EQ(rig.shownForm(1), *c.target);
        EXPECT_FALSE(source.activeSelf());
        Vec3 p = rig.body(1, *c.target).transform().position();
        EXPECT_NEAR(p.y, where.y, 1e-5f);
        EXPECT_NEAR(p.z, where.z, 1e-5f);
    } else {
        EXPECT_EQ(rig.shownForm(1), c.source) << "no source: no body changes";
    }
    EXPECT_EQ(ai.moveSpeed, c.speed.value_or(0.0f));
    EXPECT_EQ(ai.enabled(), c.restarts);
    // The shown form is asked for again after the change, so this covers both outcomes: the target
    // after a swap, the unchanged source otherwise.
    EXPECT_EQ(ai.RayTransform.get(), &rig.body(1, rig.shownForm(1)))
        << "the probe starts from the shown body";
}

INSTANTIATE_TEST_SUITE_P(Table, FormChanges, ::testing::ValuesIn(kSwaps));

TEST(FormChange, CarAndDrillAreTurnedUpright) {
    RivalRig rig;
    rivals::AIController& ai = rig.controller(0);
    rig.become(0, Form::Character);
    // The turn is put on the racer itself, not on a body: Into_Car has to bring the racer's own
    // yaw from 30 back to 0.
    rig.rival(0).transform().setEulerAngles({0, 30, 0});
    ai.Into_Car();
    EXPECT_NEAR(rig.rival(0).transform().eulerAngles().y, 0, 1e-3);

    rig.become(0, Form::Boat);
    rig.body(0, Form::Drill).transform().setEulerAngles({10, 20, 0});
    ai.Into_Drill();
    // w is the cosine of half the turn angle, so a value near 1 rules out a turn about any axis in
    // one check. The tolerance of 1e-5 allows about half a degree.
    EXPECT_NEAR(rig.body(0, Form::Drill).transform().rotation().w, 1, 1e-5);
}

TEST(FormChange, SnowMobileSpeedsUpAllThreeRivalsEvenOneHaltedForItsOwnChange) {
    RivalRig rig;
    rig.controller(0).moveSpeed = 0;  // halted, its own change pending
    rig.controller(0).once = true;
    rig.controller(2).moveSpeed = 1;
    rig.become(1, Form::Character);
    rig.controller(1).Into_SnowMobile();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rig.controller(i).moveSpeed, 8) << "rival " << i + 1;
    EXPECT_TRUE(rig.controller(0).once) << "the other rivals' latches are theirs";
    EXPECT_EQ(rig.shownForm(1), Form::SnowMobile);
}

TEST(FormChange, ClimbingFromTheCarRestartsSlowWithTheRunnerWhereTheCarWas) {
    RivalRig rig;
    rivals::AIController& ai = rig.controller(0);
    rig.become(0, Form::Car);
    rig.body(0, Form::Car).transform().setLocalPosition({0, 0.5f, 0.3f});
    ai.setEnabled(false);
    ai.once = true;
    ai.Into_Climbing();
    EXPECT_EQ(rig.shownForm(0), Form::Character);
    EXPECT_EQ(rig.shownCount(0), 1);
    // Compared exactly and in the racer's space: the runner must take over the Car's local
    // position as it is.
    EXPECT_EQ(rig.body(0, Form::Character).transform().localPosition(), (Vec3{0, 0.5f, 0.3f}));
    EXPECT_EQ(ai.moveSpeed, 1);
    EXPECT_TRUE(ai.enabled());
    EXPECT_TRUE(ai.Isclimbing);
    EXPECT_TRUE(rig.runnerAnim(0).GetBool("isClimbing"));
    EXPECT_FALSE(ai.once);
    EXPECT_EQ(ai.RayTransform.get(), &rig.body(0, Form::Character));
}

// The counterpart of the Car case: the runner needs no swap, and its speed of 5 is left alone
// where the Car's was set to 1.
TEST(FormChange, ClimbingFromTheRunnerKeepsItsSpeed) {
    RivalRig rig;
    rivals::AIController& ai = rig.controller(2);
    rig.become(2, Form::Character);
    ai.moveSpeed = 5;
    ai.once = true;
    ai.Into_Climbing();
    EXPECT_TRUE(ai.Isclimbing);
    EXPECT_EQ(ai.moveSpeed, 5);
    EXPECT_FALSE(ai.once);
}

// A form that cannot climb gets its latch freed and nothing else: the Boat stays shown and the
// pause is not lifted.
TEST(FormChange, ClimbingAnyOtherFormStaysPaused) {
    RivalRig rig;
    rivals::AIController& ai = rig.controller(1);
    rig.become(1, Form::Boat);
    ai.setEnabled(false);
    ai.once = true;
    ai.Into_Climbing();
    EXPECT_FALSE(ai.Isclimbing);
    EXPECT_FALSE(ai.enabled());
    EXPECT_EQ(rig.shownForm(1), Form::Boat);
    EXPECT_FALSE(ai.once);
}

TEST(FormChange, RunningAgainLeavesBodyAndSpeedButFreesTheLatch) {
    RivalRig rig;
    rivals::AIController& ai = rig.controller(0);
    rig.become(0, Form::Character);
    // Puts the runner into a real fall: gravity on, kinematic off, IsFall set, latch taken. The
    // checks below then show each of these undone by Into_Running.
    ai.sense("Rigid", 1.0f);
    ai.RayTransform = &rig.body(0, Form::Roller);
    // No form change in the table sets 3, so a speed written by Into_Running would show.
    ai.moveSpeed = 3;
    ai.Into_Running();
    EXPECT_FALSE(rig.runnerBody(0).useGravity);
    EXPECT_TRUE(rig.runnerBody(0).isKinematic);
    EXPECT_FALSE(rig.runnerAnim(0).GetBool("IsFall"));
    EXPECT_TRUE(rig.runnerAnim(0).GetBool("isRunning"));
    EXPECT_EQ(ai.moveSpeed, 3);
    EXPECT_EQ(ai.RayTransform.get(), &rig.body(0, Form::Roller)) << "no re-selection";
    EXPECT_FALSE(ai.once);
}

TEST(FormChange, ScheduledByNameItRunsWhilePaused) {
    RivalRig rig;
    rivals::AIController& ai = rig.controller(0);
    rig.become(0, Form::Car);
    ai.setEnabled(true);
    ai.sense("Glide", 1.5f);  // pauses; "Into_Glide" after 1 s
    EXPECT_FALSE(ai.enabled());
    // The glide from the Car restarts a paused rival, so enabled() turning true marks the frame in
    // which the delayed change ran. The 2 seconds bound the wait if it does not.
    rig.runUntil([&] { return ai.enabled(); }, 2);
    EXPECT_EQ(rig.shownForm(0), Form::Glider);
    EXPECT_NEAR(rig.callTime("Into_Glide"), 1.0, 1.0 / 60 + 1e-3);
}

}  // namespace
}  // namespace rivals_test
