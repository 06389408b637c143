// The rivals' trigger zones (a Boat running aground on road, leaving a helicopter wall) and the
// two simple forward movers.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "RivalRig.h"
#include "rivals/Shape1Controller.h"
#include "rivals/Shape2Controller.h"

namespace rivals_test {
namespace {

// Checks how a rival's trigger reacts to contacts and how the runner then replaces the vehicle.
// Some tests run whole frames, so contacts and the delayed call arise from movement; others call
// the handlers directly, which isolates one decision from physics and timing. In both, the trigger
// finds its rival through its own tag and acts by changing that rival's controller and shown form.
// Controllers start disabled, so a test that needs driving enables one first. The last test covers
// the two forward movers, whose climbing flag is static and therefore shared beyond a single
// world.
TEST(AITrigger, EveryRivalCarriesOneTaggedForItself) {
    RivalRig rig;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rig.triggerObject(i).tag, "AIShape" + std::to_string(i + 1));
        EXPECT_EQ(rig.trigger(i).Parent.get(), &rig.rival(i));
        EXPECT_FALSE(rig.controller(i).enabled()) << "waits for the run to start";
    }
    EXPECT_EQ(rig.controller(0).Val, rivals::RivalSetup::kVal);
    EXPECT_EQ(rig.controller(1).Val1, rivals::RivalSetup::kVal1);
    EXPECT_EQ(rig.controller(2).Val2, rivals::RivalSetup::kVal2);
}

TEST(AITrigger, ABoatOnRoadDragsForThreeSecondsThenRunsOnAsTheRunner) {
    RivalRig rig;
    rivals::AIController& ai = rig.controller(0);
    // Water ends exactly where the road begins, at z 5, so the first change of speed can be tied
    // to that edge.
    rig.road(0, -10, 5, "Water");
    rig.road(0, 5, 60);
    rig.become(0, Form::Boat);
    ai.setEnabled(true);
    ai.moveSpeed = 8;

    // The predicate stops the run on the first frame with a changed speed, so the time and
    // position read next belong to the contact itself. The 2 is a time limit; reaching it does not
    // fail by itself, hence the assertion that follows.
    rig.runUntil([&] { return ai.moveSpeed != 8; }, 2);
    ASSERT_EQ(ai.moveSpeed, 0.5f);
    const double aground = rig.world.time().time;
    const float z0 = rig.rival(0).transform().position().z;
    // The box reaches 0.8 ahead of the rival. Contact is noticed once per frame, so the overshoot
    // can be up to one frame's travel at speed 8, about 0.13.
    EXPECT_NEAR(z0 + 0.8f, 5, 8.0f / 60) << "the trigger box reached the road";
    EXPECT_EQ(rig.shownForm(0), Form::Boat);

    rig.runUntil([&] { return rig.shownForm(0) == Form::Character; }, 4);
    EXPECT_NEAR(rig.world.time().time - aground, 3, 0.05);
    // 3 s at 0.5, then the frame in which the runner takes over, at 5.
    EXPECT_NEAR(rig.rival(0).transform().position().z - z0, 1.5f + 5.0f / 60, 0.02f);
    EXPECT_EQ(ai.moveSpeed, 5);
    EXPECT_EQ(rig.shownCount(0), 1);
    // The runner stands where the boat ran aground; the hidden boat stays the probe's body; the
    // latch is not touched.
    EXPECT_EQ(rig.body(0, Form::Boat).transform().position(),
              rig.body(0, Form::Character).transform().position());
    EXPECT_EQ(ai.RayTransform.get(), &rig.body(0, Form::Boat));
    EXPECT_FALSE(ai.once);
}

// The boat drags at 0.5, so it needs about 0.6 s to cross the 0.3 long first piece. The second
// call therefore falls due about 0.6 s after the first, when the runner is already shown.
TEST(AITrigger, EachRoadPieceSchedulesACallAndALaterCallOnlySetsTheRunnerSpeed) {
    RivalRig rig;
    rivals::AIController& ai = rig.controller(2);
    rig.road(0, 5, 5.3f);
    rig.road(0, 5.3f, 60);
    rig.become(2, Form::Boat);
    ai.setEnabled(true);
    ai.moveSpeed = 8;
    rig.runUntil([&] { return rig.shownForm(2) == Form::Character; }, 6);
    ASSERT_EQ(rig.shownForm(2), Form::Character);
    // A speed of 2 is a marker: the call sets 5, so leaving 2 shows that the second call has run.
    rig.controller(2).moveSpeed = 2;
    rig.runUntil([&] { return rig.controller(2).moveSpeed != 2; }, 1);
    EXPECT_EQ(rig.controller(2).moveSpeed, 5) << "the second piece's call";
    EXPECT_EQ(rig.shownForm(2), Form::Character);
}

struct ContactCase {
    const char* ownTag;
    Form shown;  // on the rival the tag names (or on rival 1 for no tag)
    const char* otherTag;
    bool enter;  // enter or leave
    // Counts from 1 like the tags, while the rig's indices count from 0.
    int row;     // the rival expected to react, 0 none
    // Empty means the speed must stay as it was and no takeover may be scheduled.
    std::optional<float> speed;
    bool enables;
};

// Gives a failing case a readable name, such as "AIShape1 enter Road". The shown form is left out,
// so the Boat and Car rows on road print alike.
std::ostream& operator<<(std::ostream& o, const ContactCase& c) {
    return o << c.ownTag << (c.enter ? " enter " : " leave ") << c.otherTag;
}

const ContactCase kContacts[] = {
    {"AIShape1", Form::Boat, "Road", true, 1, 0.5f, false},
    {"AIShape2", Form::Boat, "Road", true, 2, 0.5f, false},
    {"AIShape3", Form::Boat, "Road", true, 3, 0.5f, false},
    {"AIShape1", Form::Car, "Road", true, 0, std::nullopt, false},
    {"AIShape1", Form::Boat, "Water", true, 0, std::nullopt, false},
    {"AIShape1", Form::Boat, "Bridge", true, 0, std::nullopt, false},
    {"Untagged", Form::Boat, "Road", true, 0, std::nullopt, false},
    {"AIShape2", Form::Helicopter, "AIHelicopter", false, 2, std::nullopt, true},
    {"AIShape3", Form::Car, "AIHelicopter", false, 3, std::nullopt, true},
    {"AIShape1", Form::Boat, "AIHelicopter", true, 0, std::nullopt, false},
    {"AIShape1", Form::Boat, "Road", false, 0, std::nullopt, false},
};

class TriggerContacts : public ::testing::TestWithParam<ContactCase> {};

TEST_P(TriggerContacts, ActOnTheRivalTheOwnTagNames) {
    const ContactCase& c = GetParam();
    RivalRig rig;
    // A trigger object away from every rival: the tag alone says which rival it serves.
    GameObject& zone = rig.world.createObject("Zone");
    zone.tag = c.ownTag;
    auto& trigger = zone.AddComponent<rivals::AITrigger>();
    // Placed far down the course and passed to the handler by hand, so the result does not depend
    // on a physical overlap.
    GameObject& other = rig.volume(c.otherTag, {-1, -1, 100}, {1, 1, 101});
    // Row 0 falls back to the first rival, which the "AIShape1" rows name and which also serves
    // the untagged one.
    const int target = c.row ? c.row - 1 : 0;
    rig.become(target, c.shown);
    for (int i = 0; i < 3; ++i) rig.controller(i).moveSpeed = 8;

    auto& col = *other.GetComponent<platform::Collider>();
    if (c.enter) {
        trigger.OnTriggerEnter(col);
    } else {
        trigger.OnTriggerExit(col);
    }

    // All three rivals are checked, so a reaction on the wrong one fails too. For row 2 with speed
    // 0.5, the second must read 0.5 and the others still 8.
    for (int i = 0; i < 3; ++i) {
        const bool acts = c.row == i + 1;
        EXPECT_EQ(rig.controller(i).moveSpeed, acts && c.speed ? *c.speed : 8.0f) << "rival " << i + 1;
        EXPECT_EQ(rig.controller(i).enabled(), acts && c.enables) << "rival " << i + 1;
        // No frame has run since the contact, so a scheduled call must still be pending here.
        EXPECT_EQ(trigger.IsInvoking("IntoChShape" + std::to_string(i + 1)), acts && c.speed.has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TriggerContacts, ::testing::ValuesIn(kContacts));

struct TakeOverCase {
    Form shown;
};

// GoogleTest finds this by argument-dependent lookup and prints the form's name for the parameter.
void PrintTo(const TakeOverCase& c, std::ostream* os) {
    *os << game::formInfo(c.shown).name;
}

class TakeOver : public ::testing::TestWithParam<TakeOverCase> {};

TEST_P(TakeOver, TheRunnerTakesOverFromCarQuadOrBoat) {
    const TakeOverCase c = GetParam();
    RivalRig rig;
    rig.become(1, c.shown);
    GameObject& vehicle = rig.body(1, c.shown);
    GameObject& runner = rig.body(1, Form::Character);
    // The two bodies get different offsets; with equal ones the position checks below would pass
    // even if the runner were never moved.
    vehicle.transform().setLocalPosition({0, 2.5f, 0.4f});
    runner.transform().setLocalPosition({0, 0.5f, -0.2f});
    const Vec3 vehicleAt = vehicle.transform().position();
    // Set beforehand so that a takeover clearing the latch would show.
    rig.controller(1).once = true;
    rig.controller(1).moveSpeed = 0.5f;

    // Called directly, which skips the three-second wait.
    rig.trigger(1).IntoChShape2();

    EXPECT_EQ(rig.shownForm(1), Form::Character);
    EXPECT_EQ(rig.shownCount(1), 1);
    EXPECT_EQ(rig.controller(1).moveSpeed, 5);
    EXPECT_TRUE(rig.controller(1).once) << "the latch is the controller's";
    // The runner stands where the vehicle was, even one lifted over a helicopter wall before
    // (the runner's own hidden body stayed below, under the road); the vehicle stays there too.
    EXPECT_EQ(runner.transform().position(), vehicleAt);
    EXPECT_EQ(vehicle.transform().position(), vehicleAt);
}

INSTANTIATE_TEST_SUITE_P(Table, TakeOver,
                         ::testing::Values(TakeOverCase{Form::Car}, TakeOverCase{Form::QuadBike},
                                           TakeOverCase{Form::Boat}));

TEST(AITrigger, TakeOverWithNoVehicleOnlySetsTheRunnerSpeed) {
    RivalRig rig;
    rig.become(2, Form::Drill);
    // Starts at 0 so that the 5 expected below can only come from the call.
    rig.controller(2).moveSpeed = 0;
    rig.trigger(2).IntoChShape3();
    EXPECT_EQ(rig.shownForm(2), Form::Drill);
    EXPECT_EQ(rig.controller(2).moveSpeed, 5);
}

TEST(AITrigger, LeavingAHelicopterWallReenablesTheRivalWhateverPausedIt) {
    RivalRig rig;
    rivals::AIController& ai = rig.controller(1);
    rig.volume("AIHelicopter", {-10, -1, 3}, {10, 5, 4}, false);
    ai.setEnabled(false);
    // Carried through the wall by hand: the trigger box enters, then leaves it.
    for (float z = 0; z < 6 && !ai.enabled(); z += 0.1f) {
        // Steps of 0.1 are small against the wall's depth of 1, so the box cannot jump over it
        // between frames.
        rig.rival(1).transform().setPosition({kLanes[1], 0, z});
        rig.world.runFrames(1);
        // The wall ends at z 4, but the box also extends behind the rival's origin, so it is still
        // leaving when the origin is already past the wall.
        if (z < 4.7f) {
            EXPECT_FALSE(ai.enabled()) << "still inside at z " << z;
        }
    }
    EXPECT_TRUE(ai.enabled());
    EXPECT_GT(rig.rival(1).transform().position().z, 4.7f);
}

// Forward movers ---------------------------------------------------------------------------------

TEST(ForwardMovers, MoveAtFiveAlongZInsideTheLaneBandAndRiseOnTheirClassFlag) {
    platform::World world;
    GameObject& a = world.createObject("MoverA");
    GameObject& b = world.createObject("MoverB");
    // Starts outside the band on purpose: x must be brought from -12 to the edge at -9.
    a.transform().setPosition({-12, 0, 0});
    auto& m1 = a.AddComponent<rivals::Shape1Controller>();
    auto& m2 = b.AddComponent<rivals::Shape2Controller>();
    auto& anim = a.AddComponent<platform::Animator>();
    m1.animator = &anim;
    m1.Character = true;
    // Only the first class's flag is raised, so the second mover staying at height 0 shows that
    // the flags are separate.
    rivals::Shape1Controller::Shape1climbing = true;
    world.runFrames(60);
    // The flag is static and outlives this world; left true, it would make movers in later tests
    // climb.
    rivals::Shape1Controller::Shape1climbing = false;

    EXPECT_EQ(a.transform().position().x, -9);
    // Sixty frames make one second, so speed 5 gives z 5 and the climb gives a height of 2.
    EXPECT_NEAR(a.transform().position().z, 5, 0.01);
    EXPECT_NEAR(a.transform().position().y, 2, 0.01) << "its class is climbing";
    EXPECT_NEAR(b.transform().position().y, 0, 1e-6) << "the other class is not";
    EXPECT_NEAR(b.transform().position().z, 5, 0.01);
    EXPECT_TRUE(anim.GetBool("isRunning"));
    EXPECT_EQ(m2.Destination, (Vec3{0, 0, 90}));
}

}  // namespace
}  // namespace rivals_test
