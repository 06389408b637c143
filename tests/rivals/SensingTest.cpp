// The sensing rules: what one probe hit does to a rival, by tag, active form, distance and
// rival; and the probe itself, cast from the active body along the racer's forward axis.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "RivalRig.h"

namespace rivals_test {
namespace {

// What a hit does to the rival's motion at once. Moving leaves the speed at 5 and the controller
// enabled, Halt sets the speed to 0 but keeps the controller enabled, and Pause disables the
// controller and leaves the speed at 5.
enum class Then { Moving, Halt, Pause };

// One hit and its expected effect. Many rows pair up around a limit, such as 1.99 and 2.0, because
// the rules compare strictly: a hit at exactly the limit does nothing. Without a call, the delay
// is not read.
struct SensingCase {
    const char* rule;
    const char* tag;
    Form form;
    float distance;
    int rival;                        // 0..2: "Ai-Shapes-1".."3"
    std::optional<const char*> call;  // the change scheduled, if any
    float delay;
    Then then;
};

// Shown by GoogleTest for a failing row. The rival prints counted from 1, to match the racer
// names, while the field counts from 0.
std::ostream& operator<<(std::ostream& o, const SensingCase& c) {
    return o << c.rule << " " << c.tag << " form " << game::childIndex(c.form) << " d " << c.distance << " R"
             << c.rival + 1;
}

constexpr auto kNone = std::nullopt;
// Own reach: Val 2, Val1 2.5, Val2 3.
const SensingCase kCases[] = {
    {"1a", "AICar", Form::Boat, 0.99f, 0, "Into_Car", 1, Then::Halt},
    {"1a", "AICar", Form::Boat, 0.99f, 1, "Into_Car", 2, Then::Halt},
    {"1a", "AICar", Form::Boat, 0.99f, 2, "Into_Car", 3, Then::Halt},
    {"1a strict", "AICar", Form::Boat, 1.0f, 0, kNone, 0, Then::Moving},
    {"1b", "AICar", Form::Character, 1.99f, 0, "Into_Car", 0, Then::Halt},
    {"1b strict", "AICar", Form::Character, 2.0f, 0, kNone, 0, Then::Moving},
    {"1b own reach", "AICar", Form::Helicopter, 2.49f, 1, "Into_Car", 0, Then::Halt},
    {"1b own reach strict", "AICar", Form::Helicopter, 2.5f, 1, kNone, 0, Then::Moving},
    {"1b own reach", "AICar", Form::Glider, 2.99f, 2, "Into_Car", 0, Then::Halt},
    {"1b Car already", "AICar", Form::Car, 0.5f, 0, kNone, 0, Then::Moving},
    {"2a", "Stair", Form::Drill, 1.99f, 1, "Into_Character", 2, Then::Halt},
    {"2a", "Stair", Form::Bike, 1.99f, 2, "Into_Character", 2, Then::Halt},
    {"2a strict", "Stair", Form::Bike, 2.0f, 0, kNone, 0, Then::Moving},
    {"2b", "Stair", Form::Car, 2.99f, 2, "Into_Character", 2, Then::Halt},
    {"2b strict", "Stair", Form::Car, 2.0f, 0, kNone, 0, Then::Moving},
    {"2c", "Stair", Form::Boat, 1.99f, 0, "Into_Character", 2, Then::Pause},
    {"2c", "Stair", Form::QuadBike, 1.99f, 1, "Into_Character", 2, Then::Pause},
    {"2 runner", "Stair", Form::Character, 0.5f, 0, kNone, 0, Then::Moving},
    {"2 helicopter", "Stair", Form::Helicopter, 0.5f, 0, kNone, 0, Then::Moving},
    {"2 glider", "Stair", Form::Glider, 0.5f, 0, kNone, 0, Then::Moving},
    {"2 snowmobile", "Stair", Form::SnowMobile, 0.5f, 0, kNone, 0, Then::Moving},
    {"3a", "AIDrill", Form::Character, 1.99f, 0, "Into_Drill", 0, Then::Halt},
    {"3a", "AIDrill", Form::Helicopter, 2.49f, 1, "Into_Drill", 0, Then::Halt},
    {"3a own reach strict", "AIDrill", Form::Helicopter, 2.5f, 1, kNone, 0, Then::Moving},
    {"3b", "AIDrill", Form::Boat, 1.49f, 0, "Into_Drill", 1, Then::Halt},
    {"3b", "AIDrill", Form::SnowMobile, 1.49f, 1, "Into_Drill", 2, Then::Halt},
    {"3b", "AIDrill", Form::Bike, 1.49f, 2, "Into_Drill", 3, Then::Halt},
    {"3b strict", "AIDrill", Form::Bike, 1.5f, 2, kNone, 0, Then::Moving},
    {"3 car", "AIDrill", Form::Car, 0.5f, 0, kNone, 0, Then::Moving},
    {"3 quad", "AIDrill", Form::QuadBike, 0.5f, 0, kNone, 0, Then::Moving},
    {"3 glider", "AIDrill", Form::Glider, 0.5f, 0, kNone, 0, Then::Moving},
    {"4", "WaterNew", Form::Car, 1.99f, 0, "Into_Boat", 2, Then::Halt},
    {"4 strict", "WaterNew", Form::Car, 2.0f, 0, kNone, 0, Then::Moving},
    {"4 boat", "WaterNew", Form::Boat, 0.5f, 0, kNone, 0, Then::Moving},
    {"5", "AIHelicopter", Form::Character, 1.99f, 0, "Into_Helicopter", 1, Then::Pause},
    {"5", "AIHelicopter", Form::Car, 1.99f, 1, "Into_Helicopter", 1.5f, Then::Pause},
    {"5 already flying", "AIHelicopter", Form::Helicopter, 1.99f, 2, "Into_Helicopter", 2, Then::Pause},
    {"5 strict", "AIHelicopter", Form::Car, 2.0f, 2, kNone, 0, Then::Moving},
    {"6a", "Climb", Form::Car, 1.49f, 0, "Into_Climbing", 2, Then::Pause},
    {"6a strict", "Climb", Form::Car, 1.5f, 0, kNone, 0, Then::Moving},
    {"6b", "Climb", Form::Character, 0.49f, 1, "Into_Climbing", 2, Then::Moving},
    {"6b strict", "Climb", Form::Character, 0.5f, 1, kNone, 0, Then::Moving},
    {"8", "Rigid", Form::Character, 1.49f, 0, "Into_Running", 2, Then::Moving},
    {"8 strict", "Rigid", Form::Character, 1.5f, 0, kNone, 0, Then::Moving},
    {"9", "AIQuad", Form::Character, 1.99f, 0, "Into_Quad", 1, Then::Moving},
    {"9", "AIQuad", Form::Car, 2.49f, 1, "Into_Quad", 1.5f, Then::Moving},
    {"9", "AIQuad", Form::Glider, 2.99f, 2, "Into_Quad", 2, Then::Moving},
    {"9 own reach strict", "AIQuad", Form::Glider, 3.0f, 2, kNone, 0, Then::Moving},
    {"10a", "Glide", Form::Car, 1.99f, 0, "Into_Glide", 1, Then::Pause},
    {"10a", "Glide", Form::SnowMobile, 1.99f, 2, "Into_Glide", 2, Then::Pause},
    {"10a strict", "Glide", Form::Bike, 2.0f, 0, kNone, 0, Then::Moving},
    {"10b", "Glide", Form::Character, 0.99f, 1, "Into_Glide", 1.5f, Then::Moving},
    {"10b strict", "Glide", Form::Character, 1.0f, 1, kNone, 0, Then::Moving},
    {"11a", "AlBike", Form::Boat, 1.99f, 0, "Into_Bike", 1, Then::Pause},
    {"11a", "AlBike", Form::Drill, 1.99f, 1, "Into_Bike", 1.5f, Then::Pause},
    {"11b", "AlBike", Form::Helicopter, 1.99f, 2, "Into_Bike", 2, Then::Moving},
    {"11a strict", "AlBike", Form::SnowMobile, 2.0f, 2, kNone, 0, Then::Moving},
    {"11b strict", "AlBike", Form::Character, 2.0f, 0, kNone, 0, Then::Moving},
    {"14", "SnowMobile", Form::Character, 1.99f, 0, "Into_SnowMobile", 1, Then::Halt},
    {"14", "SnowMobile", Form::Bike, 1.99f, 1, "Into_SnowMobile", 1.5f, Then::Halt},
    {"14", "SnowMobile", Form::Car, 1.99f, 2, "Into_SnowMobile", 2, Then::Halt},
    {"14 strict", "SnowMobile", Form::Car, 2.0f, 1, kNone, 0, Then::Moving},
    {"15", "AICharacter", Form::Car, 1.99f, 0, "Into_Character", 1, Then::Halt},
    {"15", "AICharacter", Form::Car, 1.99f, 1, "Into_Character", 2, Then::Halt},
    {"15", "AICharacter", Form::Car, 1.99f, 2, "Into_Character", 1.5f, Then::Halt},
    {"15 strict", "AICharacter", Form::Car, 2.0f, 2, kNone, 0, Then::Moving},
    {"15 runner", "AICharacter", Form::Character, 0.5f, 0, kNone, 0, Then::Moving},
    {"unknown tag", "Road", Form::Car, 0.1f, 0, kNone, 0, Then::Moving},
};

class SensingRules : public ::testing::TestWithParam<SensingCase> {};

// Feeds the rule a tag and a distance directly, so no volume or ray is involved and a limit can be
// met exactly. The immediate effect is checked first, then the scheduled change is waited for.
TEST_P(SensingRules, ScheduleTheChangeAndHaltOrPause) {
    const SensingCase& c = GetParam();
    RivalRig rig;
    const int i = c.rival;
    rig.become(i, c.form);
    rivals::AIController& ai = rig.controller(i);
    ai.setEnabled(true);

    ai.sense(c.tag, c.distance);

    EXPECT_EQ(ai.moveSpeed, c.then == Then::Halt ? 0.0f : 5.0f);
    EXPECT_EQ(ai.enabled(), c.then != Then::Pause);
    if (!c.call) {
        EXPECT_FALSE(ai.once);
        // A call with delay 0 runs on the next frame, so two frames are enough to show a change
        // scheduled with no wait.
        rig.world.runFrames(2);
        EXPECT_TRUE(rig.calls.empty());
        return;
    }
    EXPECT_TRUE(ai.once);
    EXPECT_TRUE(ai.IsInvoking(*c.call));
    ai.setEnabled(false);  // the wait only: no further probing
    // Sensing took place at game time 0, so the time of the call is the delay itself. Four seconds
    // leave room for the longest delay in the table, 3.
    rig.runUntil([&] { return rig.callTime(*c.call) >= 0; }, 4);
    // A delay of 0 is expected at 1/60 s, the first frame after sensing, and one of 1.5 at 1.5 s,
    // give or take a frame. A call that did not run gives -1.
    const double ran = rig.callTime(*c.call);
    ASSERT_GE(ran, 0) << *c.call << " never ran";
    // A delayed call runs at the first frame whose time has come, and never in its own frame.
    EXPECT_NEAR(ran, std::max(c.delay, 1.0f / 60), 1.0 / 60 + 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Table, SensingRules, ::testing::ValuesIn(kCases));

TEST(Sensing, APendingChangeBlocksEveryMarkerButClimbFalse) {
    RivalRig rig;
    rivals::AIController& ai = rig.controller(0);
    rig.become(0, Form::Character);
    ai.setEnabled(true);
    // Set by hand with nothing scheduled, so the latch alone has to block the tags. They are given
    // at 0.1, within the limits of their rules.
    ai.once = true;
    for (const char* tag :
         {"AICar", "WaterNew", "AIHelicopter", "Rigid", "SnowMobile", "Direction", "AIQuad"})
        ai.sense(tag, 0.1f);
    EXPECT_EQ(ai.moveSpeed, 5);
    EXPECT_TRUE(ai.enabled());
    // Direction schedules no change itself, yet the latch holds it back as well.
    EXPECT_FALSE(ai.Dir1);

    // Puts the runner on a climb at its slow speed of 1, for ClimbFalse to end: 0.45 is under the
    // first rival's limit of 0.5, and the speed has to go back to 5.
    ai.Isclimbing = true;
    ai.moveSpeed = 1;
    ai.sense("ClimbFalse", 0.45f);
    EXPECT_FALSE(ai.Isclimbing);
    EXPECT_EQ(ai.moveSpeed, 5);
    EXPECT_TRUE(rig.runnerAnim(0).GetBool("isRunning"));
    EXPECT_FALSE(rig.runnerAnim(0).GetBool("isClimbing"));
    EXPECT_TRUE(ai.once) << "the end of a climb leaves the latch alone";
}

struct ClimbEndCase {
    int rival;
    float distance;
    bool ends;
};

// GoogleTest's own printing hook, found through the namespace of ClimbEndCase. Without it a
// failing row would show as raw bytes.
void PrintTo(const ClimbEndCase& c, std::ostream* os) {
    *os << "rival " << c.rival + 1 << " at " << c.distance;
}

class ClimbEnd : public ::testing::TestWithParam<ClimbEndCase> {};

// The limit is 0.4 for the second rival and 0.5 for the others, both strict. At 0.45 the first
// rival stops climbing while the second goes on; at 0.39 the second stops too.
TEST_P(ClimbEnd, SecondRivalEndsItsClimbCloser) {
    const ClimbEndCase c = GetParam();
    RivalRig rig;
    rivals::AIController& ai = rig.controller(c.rival);
    rig.become(c.rival, Form::Character);
    ai.Isclimbing = true;
    ai.moveSpeed = 1;
    ai.sense("ClimbFalse", c.distance);
    EXPECT_EQ(ai.Isclimbing, !c.ends);
    EXPECT_EQ(ai.moveSpeed, c.ends ? 5.0f : 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, ClimbEnd,
                         ::testing::Values(ClimbEndCase{0, 0.45f, true}, ClimbEndCase{0, 0.5f, false},
                                           ClimbEndCase{1, 0.45f, false}, ClimbEndCase{1, 0.39f, true},
                                           ClimbEndCase{1, 0.4f, false}, ClimbEndCase{2, 0.49f, true},
                                           ClimbEndCase{0, 0.3f, true}));

// Isclimbing is set while the Car is shown, and 0.1 is inside the limit, so the form is the one
// reason left for the climb not to end.
TEST(Sensing, ClimbFalseNeedsTheRunner) {
    RivalRig rig;
    rivals::AIController& ai = rig.controller(0);
    rig.become(0, Form::Car);
    ai.Isclimbing = true;
    ai.sense("ClimbFalse", 0.1f);
    EXPECT_TRUE(ai.Isclimbing);
}

// Dir1 set turns the upright reset off, and clearing it turns the reset on again. These markers
// act at once and schedule nothing, so the latch stays free for the next one.
TEST(Sensing, DirectionMarkersSwitchTheUprightResetAndFreeNothingPending) {
    RivalRig rig;
    rivals::AIController& ai = rig.controller(2);
    rig.become(2, Form::Car);
    ai.sense("Direction", 1.9f);
    EXPECT_TRUE(ai.Dir1);
    EXPECT_FALSE(ai.once);
    ai.sense("DirectionT", 2.0f);  // strict
    EXPECT_TRUE(ai.Dir1);
    ai.sense("DirectionT", 1.9f);
    EXPECT_FALSE(ai.Dir1);
}

TEST(Sensing, AFallHandsTheRunnerToGravityAndItsRecoveryFreesTheLatch) {
    RivalRig rig;
    rivals::AIController& ai = rig.controller(1);
    rig.become(1, Form::Character);
    // 1.0 is under this rule's limit of 1.5, so the fall starts at once, while the recovery,
    // Into_Running, is scheduled 2 seconds ahead.
    ai.sense("Rigid", 1.0f);
    EXPECT_TRUE(ai.once);
    EXPECT_TRUE(rig.runnerBody(1).useGravity);
    EXPECT_FALSE(rig.runnerBody(1).isKinematic);
    EXPECT_TRUE(rig.runnerAnim(1).GetBool("IsFall"));
    EXPECT_EQ(ai.moveSpeed, 5) << "the racer keeps moving";

    ai.sense("AICar", 0.5f);  // blocked while falling
    EXPECT_EQ(rig.shownForm(1), Form::Character);
    rig.runUntil([&] { return rig.callTime("Into_Running") >= 0; }, 3);
    EXPECT_FALSE(rig.runnerBody(1).useGravity);
    EXPECT_TRUE(rig.runnerBody(1).isKinematic);
    EXPECT_FALSE(rig.runnerAnim(1).GetBool("IsFall"));
    EXPECT_TRUE(rig.runnerAnim(1).GetBool("isRunning"));
    EXPECT_FALSE(ai.once) << "after a fall the rival must be able to change form again";

    // The same hit as the one ignored during the fall. Now it schedules a change, which shows the
    // freed latch at work.
    ai.sense("AICar", 0.5f);
    EXPECT_TRUE(ai.IsInvoking("Into_Car"));
}

// The three tags here use the rival's own reach, which the first rival reads from Val. The
// comparison is strict, so no distance from 0 up is less than a reach of 0, not even 0.01.
TEST(Sensing, OwnReachLeftAtZeroNeverFires) {
    RivalRig rig;
    rivals::AIController& ai = rig.controller(0);
    ai.Val = 0;
    rig.become(0, Form::Character);
    for (const char* tag : {"AICar", "AIDrill", "AIQuad"}) ai.sense(tag, 0.01f);
    EXPECT_FALSE(ai.once);
    EXPECT_EQ(ai.moveSpeed, 5);
}

// The rules go by the racer object's name, and this one matches none of the three they know. Stair
// uses the rival's own reach for a Car and AIHelicopter a fixed limit of 2, so both kinds of limit
// are covered.
TEST(Sensing, ARacerWithAnotherNameNeverSenses) {
    RivalRig rig;
    rig.rival(0).name = "Ai-Shapes-4";
    rivals::AIController& ai = rig.controller(0);
    rig.become(0, Form::Car);
    ai.setEnabled(true);
    ai.sense("Stair", 0.1f);
    ai.sense("AIHelicopter", 0.1f);
    EXPECT_FALSE(ai.once);
    EXPECT_TRUE(ai.enabled());
    EXPECT_EQ(ai.moveSpeed, 5);
}

// The probe: from the active body's origin, along the racer's forward axis, Range long.
TEST(Probe, SeesTheClosestMarkerAheadOfTheActiveBody) {
    RivalRig rig;
    rivals::AIController& ai = rig.controller(0);
    ai.setEnabled(true);
    // Holds the rival still, so its distance to the markers is set by the test alone.
    ai.moveSpeed = 0;
    // A water edge 10 ahead, hidden behind nothing; a helicopter wall behind it.
    rig.volume("AIHelicopter", {-10, -1, 11.9f}, {10, 4, 12.9f}, false);
    rig.volume("WaterNew", {-10, -0.5f, 10.0f}, {10, 3, 10.2f});
    rig.world.runFrames(1);
    EXPECT_FALSE(ai.once) << "10 ahead is too far for the water rule";
    // Leaves 10.0 - 8.05 = 1.95 to the water, just under its limit of 2, and 3.85 to the wall
    // behind it.
    rig.rival(0).transform().setPosition({kLanes[0], 0, 8.05f});
    rig.world.runFrames(1);
    EXPECT_TRUE(ai.IsInvoking("Into_Boat")) << "the closer marker wins";
    EXPECT_FALSE(ai.IsInvoking("Into_Helicopter"));
}

TEST(Probe, ALongProbeSeesFarMarkersButOnlyActsWithinTheRuleDistance) {
    RivalRig rig;
    rivals::AIController& ai = rig.controller(2);
    ai.setEnabled(true);
    rig.become(2, Form::Car);
    rig.volume("AICharacter", {-10, -0.5f, 40}, {10, 3, 40.2f});
    // Showing the Car did not change the speed, so 38 units at 5 take 7.6 s, and the cap of 10 s
    // is reached only if the marker is missed. The loop ends once the latch is set.
    const double t = rig.runUntil([&] { return ai.once; }, 10);
    EXPECT_TRUE(ai.IsInvoking("Into_Character"));
    EXPECT_EQ(ai.moveSpeed, 0);
    // Halted where the marker came within 2 of the body's origin: the Car moves 8/60 a frame.
    EXPECT_NEAR(rig.body(2, Form::Car).transform().position().z, 38.0f, 8.0f / 60 + 1e-3f);
    EXPECT_NEAR(t, 38.0 / 5, 0.2) << "the runner's speed until the change: 5";
}

TEST(Probe, MovesAlongZInsideTheLaneBandAndKeepsVehiclesUpright) {
    RivalRig rig;
    rivals::AIController& ai = rig.controller(2);
    ai.setEnabled(true);
    // Outside the lane band on purpose: x has to be brought back to 9.
    rig.rival(2).transform().setPosition({12, 0, 0});
    rig.body(2, Form::Car).transform().setEulerAngles({0, 40, 0});
    rig.body(2, Form::Boat).transform().setEulerAngles({0, 40, 0});
    // 60 frames of 1/60 s at speed 5 cover 5 units of z.
    rig.world.runFrames(60);
    Vec3 p = rig.rival(2).transform().position();
    EXPECT_EQ(p.x, 9);
    EXPECT_NEAR(p.z, 5, 0.01);
    EXPECT_NEAR(rig.body(2, Form::Car).transform().eulerAngles().y, 0, 1e-3);
    EXPECT_NEAR(rig.body(2, Form::Boat).transform().eulerAngles().y, 40, 1e-3)
        << "the rivals' boat is not reset";

    // With Dir1 set the reset is off, so the Car keeps its 40 degrees through the frame.
    ai.Dir1 = true;
    rig.body(2, Form::Car).transform().setEulerAngles({0, 40, 0});
    rig.world.runFrames(1);
    EXPECT_NEAR(rig.body(2, Form::Car).transform().eulerAngles().y, 40, 1e-3);

    ai.Isclimbing = true;
    // 30 frames are half a second, so a rise to 1.0 means climbing at 2 units a second.
    rig.world.runFrames(30);
    EXPECT_NEAR(rig.rival(2).transform().position().y, 1.0f, 0.01f);
}

// The upright reset is passed over while nothing it works from changed: a body turned again,
// or the racer turned under it, is brought upright by the next frame's reset.
TEST(Probe, KeptUprightAfterEitherTheBodyOrTheRacerTurnsAgain) {
    RivalRig rig;
    rivals::AIController& ai = rig.controller(2);
    ai.setEnabled(true);
    // Lets the reset settle first, so the turns below start from a state in which it has nothing
    // left to do.
    rig.world.runFrames(10);
    platform::Transform& car = rig.body(2, Form::Car).transform();
    ASSERT_NEAR(car.eulerAngles().y, 0, 1e-3);

    car.setEulerAngles({0, 40, 0});
    rig.world.runFrames(1);
    EXPECT_NEAR(car.eulerAngles().y, 0, 1e-3) << "the body turned again";

    // The racer turned before a frame: that frame's reset works from the turned racer, then the
    // racer faces the course again, turning the body back by as much; the next frame's reset
    // works from the racer as it faces now.
    rig.rival(2).transform().setEulerAngles({0, 30, 0});
    // The reset gives the Car world yaw 0 under a racer at 30, which is -30 relative to the racer.
    // When the racer then turns back to 0, the Car is left at -30. That angle may read as 330,
    // which std::remainder brings to -30.
    rig.world.runFrames(1);
    EXPECT_NEAR(std::remainder(car.eulerAngles().y, 360.0f), -30, 1e-3) << "reset against the turned racer";
    // The racer now faces 0 when the reset runs, so the Car comes out at 0. Passing the reset over
    // here because the Car itself was not touched would leave it at -30.
    rig.world.runFrames(1);
    EXPECT_NEAR(std::remainder(car.eulerAngles().y, 360.0f), 0, 1e-3) << "reset against the racer facing on";
}

TEST(Probe, RaySelectionTakesTheLastActiveFormBody) {
    RivalRig rig;
    rivals::AIController& ai = rig.controller(0);
    // The runner stays shown, so two bodies are active at once and the later child has to win.
    rig.body(0, Form::Drill).SetActive(true);
    ai.ChangingRay();
    EXPECT_EQ(ai.RayTransform.get(), &rig.body(0, Form::Drill)) << "the trigger object is no form body";
    // With no body shown, the selection must keep its old target rather than clear it, so the
    // probe still has an origin.
    for (int k = 0; k < game::kFormCount; ++k) rig.body(0, static_cast<Form>(k)).SetActive(false);
    ai.ChangingRay();
    EXPECT_EQ(ai.RayTransform.get(), &rig.body(0, Form::Drill)) << "none shown: the previous body stays";
}

}  // namespace
}  // namespace rivals_test
