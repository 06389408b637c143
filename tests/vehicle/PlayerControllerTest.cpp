// The player's course controller: movement, lane band, body selection, the downward probe's
// fall and landing rules and the forward probe's terrain rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VehicleRig.h"
#include "platform/math/Quat.h"

namespace vehicle_test {
namespace {

using platform::Quat;

// Each test gets a fresh rig whose world is stepped by hand. Inputs are set on the controller or
// the bodies, one or more frames are run, and the results are read back from the same objects.
// Some checks call Ray directly instead, which needs no frame.
class PlayerControllerTest : public ::testing::Test {
  protected:
    VehicleRig rig;
    // Bound to the rig's own controller, so it must be declared after rig: members are initialised
    // in declaration order.
    vehicle::PlayerController& pc = rig.controller;

    // The racer standing still at the origin on a road, in form f, at the given speed.
    void standOnRoad(Form f, float speed) {
        // The road's top is at height 0 and it spans z from -20 to 40, so the downward probe finds
        // ground close below and no fall starts during the test.
        rig.road(0, -20, 40);
        rig.become(f);
        pc.moveSpeed = speed;
    }
};

TEST_F(PlayerControllerTest, MovesAlongPlusZAtItsSpeedFacingTheCourse) {
    // The racer starts turned 70 degrees off course. If it moved along that heading for a second
    // at 6, x would end near 5.6; the checks below require x to stay 0 and the heading to come
    // back to +Z.
    rig.players.transform().setRotation(Quat::euler(0, 70, 0));
    pc.moveSpeed = 6;
    rig.world.runFor(1.0);
    EXPECT_NEAR(rig.players.transform().position().z, 6.0f, 1e-3f);
    EXPECT_NEAR(rig.players.transform().position().x, 0.0f, 1e-5f);
    const Vec3 fwd = rig.players.transform().forward();
    EXPECT_NEAR(fwd.z, 1.0f, 1e-5f);
    EXPECT_EQ(pc.Destination, (Vec3{0, 0, 90}));
}

TEST_F(PlayerControllerTest, KeepsTheRacerInsideTheLaneBand) {
    struct Case {
        float startX, wantX;
    };
    // The band is -9 to 9 with both edges allowed. A racer outside it is put on the nearest edge
    // within a single frame (20 becomes 9, -30 becomes -9), while 3.5 must come through exactly as
    // it was. Each case overwrites the position, so one rig serves them all.
    for (const Case c : std::vector<Case>{{20, 9}, {-30, -9}, {9, 9}, {-9, -9}, {3.5f, 3.5f}}) {
        rig.players.transform().setPosition({c.startX, 0, 0});
        rig.world.runFrames(1);
        EXPECT_EQ(rig.players.transform().position().x, c.wantX) << "from x = " << c.startX;
    }
}

TEST_F(PlayerControllerTest, RaySelectsTheLastActiveBodyAndKeepsItWhenNoneIsActive) {
    rig.world.runFrames(1);
    EXPECT_EQ(pc.PlayerTransform.get(), &rig.runner());
    EXPECT_EQ(vehicle::PlayerController::instance.get(), &pc);

    // SetActive is called directly so that several bodies are active together: the runner, the car
    // and the glider. Ray must still settle on one of them.
    rig.body(Form::Car).SetActive(true);
    rig.body(Form::Glider).SetActive(true);
    pc.Ray();
    EXPECT_EQ(pc.PlayerTransform.get(), &rig.body(Form::Glider));

    // With no body active, Ray has to leave the previous choice in place rather than clear it, so
    // PlayerTransform still refers to a body.
    for (int i = 0; i < game::kFormCount; ++i) rig.players.child(i)->SetActive(false);
    pc.Ray();
    EXPECT_EQ(pc.PlayerTransform.get(), &rig.body(Form::Glider));
}

TEST_F(PlayerControllerTest, KeepsTheVehicleBodiesUprightUnlessReset) {
    const Quat tilt = Quat::euler(0, 0, 30);
    // Tilts every form named here, including the four that the controller does not straighten, so
    // both groups start a frame from the same rotation.
    auto tiltAll = [&] {
        for (Form f : {Form::Car, Form::Boat, Form::Bike, Form::Drill, Form::QuadBike, Form::SnowMobile,
                       Form::Character, Form::Helicopter, Form::Glider, Form::Roller})
            rig.body(f).transform().setRotation(tilt);
    };
    tiltAll();
    rig.world.runFrames(1);
    for (Form f : {Form::Car, Form::Boat, Form::Bike, Form::Drill, Form::QuadBike, Form::SnowMobile})
        EXPECT_EQ(rig.body(f).transform().rotation(), Quat::identity()) << game::formInfo(f).name;
    // These four may keep a rotation of their own. Adding one of them to the upright list in the
    // controller would fail here.
    for (Form f : {Form::Character, Form::Helicopter, Form::Glider, Form::Roller})
        EXPECT_NE(rig.body(f).transform().rotation(), Quat::identity()) << game::formInfo(f).name;

    // While Reset is true the upright step is skipped, so a tilted car stays tilted after a frame.
    pc.Reset = true;
    tiltAll();
    rig.world.runFrames(1);
    EXPECT_NE(rig.body(Form::Car).transform().rotation(), Quat::identity());
}

// The forward rules act strictly inside 2; the downward rules count exactly 2 as landed.
TEST(PlayerControllerRules, ProbeDistanceEdges) {
    struct Case {
        const char* what;
        bool ahead;  // forward probe (a bridge before the bike) or downward (road below)
        float distance;
        bool wantEffect;  // bike speed 8 / runner landed
    };
    // Each probe is tried on its limit and 0.01 to one side of it, which pins down whether the
    // comparison includes the limit.
    const std::vector<Case> cases{
        {"bridge exactly 2 ahead", true, 2.0f, false},
        {"bridge just inside 2", true, 1.99f, true},
        {"road exactly 2 below", false, 2.0f, true},
        {"road just beyond 2 below", false, 2.01f, false},
    };
    for (const Case& c : cases) {
        VehicleRig r;
        if (c.ahead) {
            r.road(0, -20, 40);
            r.become(Form::Bike);
            // The bike body's origin is at z = 0; the bridge's near face at the distance.
            r.marker("Bridge", c.distance);
        } else {
            // The probe starts 1 above the base (y = 0), so a road top at 1 - d is d below it.
            r.road(1 - c.distance, -20, 40);
            // The runner is put into the falling state first. A landed result can then come only
            // from the controller's downward rule, not from the state the runner began in.
            r.runnerBody().useGravity = true;
            r.runnerBody().isKinematic = false;
        }
        // Standing still keeps the distances exact, and 0 also differs from the bridge speed of 8,
        // so an unwanted bridge rule would show.
        r.controller.moveSpeed = 0;
        r.world.runFrames(1);
        if (c.ahead)
            EXPECT_EQ(r.controller.moveSpeed, c.wantEffect ? 8.0f : 0.0f) << c.what;
        else
            EXPECT_EQ(r.runnerLanded(), c.wantEffect) << c.what;
    }
}

TEST(PlayerControllerRules, GroundFarBelowDropsOnlyTheRunner) {
    struct Case {
        const char* surface;
        Form form;
        bool wantFalling;
        bool wantWindShown;
    };
    // The two results are independent. Only the runner drops, and the wind is hidden only when it
    // is the runner that is above water; a boat over the same water keeps it.
    const std::vector<Case> cases{
        {"Road", Form::Character, true, true},  {"Water", Form::Character, true, false},
        {"Road", Form::Car, false, true},       {"Water", Form::Boat, false, true},
        {"Snow", Form::Character, false, true},  // untagged for the probe: no rule
    };
    for (const Case& c : cases) {
        VehicleRig r;
        // The surface is at -3 and the probe starts at 1, so the ground is 4 below the probe, well
        // beyond the landing reach of 2.
        r.road(-3, -20, 40, c.surface);
        r.become(c.form);
        r.controller.moveSpeed = 0;
        r.world.runFrames(1);
        const std::string what = std::string(c.surface) + " under " + game::formInfo(c.form).name;
        EXPECT_EQ(r.runnerFalling(), c.wantFalling) << what;
        EXPECT_EQ(r.runnerAnim().GetBool("IsFall"), c.wantFalling) << what;
        EXPECT_EQ(r.windParticle.activeSelf(), c.wantWindShown) << what;
    }
}

TEST_F(PlayerControllerTest, RunnerFallsOverADropAndIsCaughtAboveTheLowerRoad) {
    // The upper road ends at z = 10 where the lower one begins, 3 further down. At speed 5 the
    // runner crosses the edge after about two of the four simulated seconds.
    rig.road(0, -20, 10);
    rig.road(-3, 10, 80);
    pc.moveSpeed = 5;
    bool fell = false;
    for (int i = 0; i < 240; ++i) {
        rig.world.runFrames(1);
        // IsFall is cleared again on landing, so the fall is remembered here as it happens;
        // looking only after the loop would miss it.
        fell = fell || rig.runnerAnim().GetBool("IsFall");
    }
    EXPECT_TRUE(fell);
    EXPECT_TRUE(rig.runnerLanded());
    EXPECT_FALSE(rig.runnerAnim().GetBool("IsFall"));
    // Caught once the lower road is within 2 of the probe's origin, 1 above the base.
    const float base = rig.runner().child(0)->transform().position().y;
    // The probe is at base + 1 and the road at -3, so the gap is base + 4, which comes within 2
    // once base is at or below -2. The 0.05 is slack, and the lower bound shows the runner did not
    // sink through the road.
    EXPECT_LE(base, -2.0f + 0.05f);
    EXPECT_GE(base, -3.0f);
    // The racer itself never left its height and kept running.
    EXPECT_EQ(rig.players.transform().position().y, 0.0f);
    // 240 frames make 4 seconds, and 4 times 5 is 20: falling costs no forward speed.
    EXPECT_NEAR(rig.players.transform().position().z, 20.0f, 0.1f);
    EXPECT_TRUE(pc.enabled());
}

TEST_F(PlayerControllerTest, RunnerClimbsAWallAndGoesOnAtTheTop) {
    rig.road(0, -20, 10);
    rig.volume("Climb", {-10, 0, 10}, {10, 4, 11});
    // On the wall's top just beyond its face, where the risen probe meets it.
    rig.volume("ClimbFalse", {-10, 4, 10.3f}, {10, 8, 10.4f});
    pc.moveSpeed = 5;

    // Steps one frame at a time so that the state can be read in the frame where the condition
    // first holds. After 600 frames it gives up and returns false, so a climb that never starts or
    // ends fails the assertion instead of hanging.
    auto runUntil = [&](auto done) {
        for (int i = 0; i < 600 && !done(); ++i) rig.world.runFrames(1);
        return done();
    };
    ASSERT_TRUE(runUntil([] { return vehicle::PlayerController::climbingTrue; }));
    // Starting a climb changes all of this together: both flags, the creeping speed, the animation
    // and the hidden buttons. The latch once stays set until a bridge is met.
    EXPECT_TRUE(pc.NotClimb);
    EXPECT_TRUE(pc.once);
    EXPECT_EQ(pc.moveSpeed, 1.0f);
    EXPECT_TRUE(rig.runnerAnim().GetBool("isClimbing"));
    EXPECT_FALSE(rig.workingButtons.activeSelf());
    const float zAtWall = rig.players.transform().position().z;
    // The wall's face is at z = 10 and the forward rule acts strictly inside 2, so the climb
    // cannot begin before z passes 8. One frame at speed 5 covers about 0.08, hence the narrow
    // upper bound.
    EXPECT_GT(zAtWall, 8.0f);
    EXPECT_LT(zAtWall, 8.2f);

    // Rising 2 per second while creeping on at 1.
    const Vec3 before = rig.players.transform().position();
    rig.world.runFor(0.5);
    const Vec3 after = rig.players.transform().position();
    EXPECT_NEAR(after.y - before.y, 1.0f, 0.05f);
    EXPECT_NEAR(after.z - before.z, 0.5f, 0.05f);

    // The climb is ended by the ClimbFalse volume, not by reaching a height. The runner then
    // leaves at speed 7 with the buttons back.
    ASSERT_TRUE(runUntil([] { return !vehicle::PlayerController::climbingTrue; }));
    EXPECT_FALSE(pc.NotClimb);
    EXPECT_EQ(pc.moveSpeed, 7.0f);
    EXPECT_FALSE(rig.runnerAnim().GetBool("isClimbing"));
    EXPECT_TRUE(rig.workingButtons.activeSelf());
    const float top = rig.players.transform().position().y;
    EXPECT_GE(top + VehicleRig::kBodyHeight, 4.0f);
    // The racer has to keep exactly the height it reached; neither further rise nor a drop back to
    // the road is allowed.
    rig.world.runFor(0.2);
    EXPECT_EQ(rig.players.transform().position().y, top);
}

TEST_F(PlayerControllerTest, AnyOtherFormHaltsAtAClimbWallWithItsButtonsShown) {
    standOnRoad(Form::Car, 3);
    rig.volume("Climb", {-10, 0, 1}, {10, 4, 2});
    rig.world.runFrames(1);
    // A form that cannot climb is halted by disabling the controller, not by zeroing its speed.
    // NotClimb is set as for the runner, but climbingTrue stays false, so nothing rises.
    EXPECT_FALSE(pc.enabled());
    EXPECT_TRUE(pc.NotClimb);
    EXPECT_FALSE(vehicle::PlayerController::climbingTrue);
    EXPECT_TRUE(rig.workingButtons.activeSelf());
    const float z = rig.players.transform().position().z;
    rig.world.runFrames(30);
    EXPECT_EQ(rig.players.transform().position().z, z);
}

TEST_F(PlayerControllerTest, ClimbEndMarkerRestartsAHaltedVehicle) {
    standOnRoad(Form::Car, 3);
    // NotClimb and the hidden buttons are set by hand, so the checks below pass only if the marker
    // clears the one and shows the other. The car keeps its speed of 3, unlike the runner, which
    // leaves a wall at 7.
    pc.NotClimb = true;
    rig.workingButtons.SetActive(false);
    rig.marker("ClimbFalse", 1);
    rig.world.runFrames(1);
    EXPECT_TRUE(pc.enabled());
    EXPECT_FALSE(pc.NotClimb);
    EXPECT_EQ(pc.moveSpeed, 3.0f);
    EXPECT_TRUE(rig.workingButtons.activeSelf());
}

TEST(PlayerControllerRules, BridgeSpeedDependsOnTheForm) {
    struct Case {
        Form form;
        float want;
    };
    for (const Case c : std::vector<Case>{{Form::Character, 5},
                                          {Form::Bike, 8},
                                          {Form::Car, 0},
                                          {Form::Boat, 0},
                                          {Form::Drill, 0},
                                          {Form::SnowMobile, 0}}) {
        VehicleRig r;
        r.road(0, -20, 40);
        r.become(c.form);
        // The starting speed of 3 matches no expected result, so every case proves that the bridge
        // wrote a speed.
        r.controller.moveSpeed = 3;
        // The latch is set beforehand because a bridge must release it for every form, including
        // those it stops.
        r.controller.once = true;
        r.marker("Bridge", 1);
        r.world.runFrames(1);
        EXPECT_EQ(r.controller.moveSpeed, c.want) << game::formInfo(c.form).name;
        EXPECT_FALSE(r.controller.once) << game::formInfo(c.form).name;
    }
}

TEST_F(PlayerControllerTest, DirectionMarkersSwitchTheUprightResetWhileTheLatchIsFree) {
    // At speed 0 the marker stays 1 ahead in every frame, so retagging that one object is enough
    // to present a different marker.
    standOnRoad(Form::Car, 0);
    GameObject& dir = rig.marker("Direction", 1);
    rig.world.runFrames(1);
    EXPECT_TRUE(pc.Reset);
    const Quat tilt = Quat::euler(0, 45, 0);
    rig.body(Form::Car).transform().setRotation(tilt);
    rig.world.runFrames(1);
    EXPECT_EQ(rig.body(Form::Car).transform().rotation(), tilt);

    dir.tag = "DirectionT";
    rig.world.runFrames(1);
    EXPECT_FALSE(pc.Reset);
    // The rotation is checked one frame after Reset clears, so the test holds whether a frame
    // straightens the bodies before or after it reads the marker.
    rig.world.runFrames(1);
    EXPECT_EQ(rig.body(Form::Car).transform().rotation(), Quat::identity());

    // Between a climb marker and the next bridge the latch is set: markers are ignored.
    pc.once = true;
    // Reset is false at this point, and this tag turned it on at the start of the test. Only the
    // latch can keep it off now.
    dir.tag = "Direction";
    rig.world.runFrames(1);
    EXPECT_FALSE(pc.Reset);
}

TEST(PlayerControllerRules, TerrainAheadSetsTheSpeedByForm) {
    // Differs from each speed the terrain rules set here (0, 1 and 2), so a case that expects it
    // shows that no rule wrote a speed.
    constexpr float kUnchanged = 3;
    struct Case {
        const char* tag;
        Form form;
        float wantSpeed;
        bool wantWindHidden;
    };
    // Speed and wind are separate effects. Snow ahead of a car hides the wind but leaves the speed
    // alone, while stairs stop the car and leave the wind showing. The last row is a tag without
    // any forward rule.
    const std::vector<Case> cases{
        {"SnowMobile", Form::Character, 1, true},
        {"SnowMobile", Form::Bike, 1, true},
        {"SnowMobile", Form::Glider, 1, true},
        {"SnowMobile", Form::Car, kUnchanged, true},
        {"SnowMobile", Form::SnowMobile, kUnchanged, true},
        {"Stair", Form::Character, kUnchanged, false},
        {"Stair", Form::Car, 0, false},
        {"Stair", Form::Boat, 0, false},
        {"WaterNew", Form::Boat, kUnchanged, false},
        {"WaterNew", Form::Car, 2, true},
        {"AIDrill", Form::SnowMobile, 0, true},
        {"AIDrill", Form::Car, kUnchanged, false},
        {"Glide", Form::Drill, 0, true},
        {"Glide", Form::Bike, kUnchanged, false},
        {"AIHelicopter", Form::Helicopter, kUnchanged, false},
        {"AIHelicopter", Form::Car, 0, false},
        {"Road", Form::Car, kUnchanged, false},
    };
    for (const Case& c : cases) {
        VehicleRig r;
        r.road(0, -20, 40);
        r.become(c.form);
        r.controller.moveSpeed = kUnchanged;
        r.marker(c.tag, 1);
        r.world.runFrames(1);
        const std::string what = std::string(c.tag) + " before " + game::formInfo(c.form).name;
        EXPECT_EQ(r.controller.moveSpeed, c.wantSpeed) << what;
        EXPECT_EQ(!r.windParticle.activeSelf(), c.wantWindHidden) << what;
    }
}

TEST_F(PlayerControllerTest, ARuleKeepsFiringWhileItsObstacleIsInReach) {
    standOnRoad(Form::Car, 3);
    rig.marker("Stair", 1.5f);
    rig.world.runFrames(1);
    EXPECT_EQ(pc.moveSpeed, 0.0f);
    // The obstacle is still within reach, so the rule must act again in the next frame. If it
    // fired only when the obstacle was first seen, the car would drive on at 13.
    pc.moveSpeed = 13;  // a boost press
    rig.world.runFrames(1);
    EXPECT_EQ(pc.moveSpeed, 0.0f);
}

// A controller on another racer object moves and falls but ignores the course ahead.
TEST(PlayerControllerNameTest, OnlyTheRacerNamedPlayersAppliesTheForwardRules) {
    // With the usual name, stairs ahead stop a car. Here the speed must stay at 3, while the drop
    // to -3 still makes the runner fall.
    VehicleRig r("Players2");
    r.road(-3, -20, 40);
    r.become(Form::Car);
    r.controller.moveSpeed = 3;
    r.marker("Stair", 1);
    r.world.runFrames(1);
    EXPECT_EQ(r.controller.moveSpeed, 3.0f);

    r.become(Form::Character);
    r.world.runFrames(1);
    EXPECT_TRUE(r.runnerFalling());
}

// The climb flag outlives a scene load, but a race built by the load starts on the ground.
TEST(PlayerControllerReloadTest, AClimbDoesNotCarryIntoTheRebuiltRace) {
    // A bare world is used because the race has to be built by the scene loader. The builder runs
    // on each load, so a reload really replaces the racer and its controller.
    platform::World world;
    int builds = 0;
    world.registerScene("GamePlay", 1, [&](platform::World& w) {
        ++builds;
        GameObject& racer = w.createObject("Players");
        for (int i = 0; i < game::kFormCount; ++i) {
            GameObject& b = racer.createChild(game::kForms[static_cast<size_t>(i)].name);
            b.createChild("Base");
            b.SetActive(i == 0);
        }
        racer.AddComponent<vehicle::PlayerController>().moveSpeed = 0;
    });
    world.loadScene("GamePlay");
    world.runFrames(1);
    vehicle::PlayerController::climbingTrue = true;  // the runner is on a wall
    world.runFor(0.5);
    // Half a second at 2 per second lifts the racer by about 1. This is an assertion because,
    // without a climb under way, the checks after the reload would prove nothing.
    ASSERT_GT(world.findByName("Players")->transform().position().y, 0.9f);

    world.reloadScene();  // restart pressed mid-climb
    world.runFor(0.5);
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(vehicle::PlayerController::climbingTrue);
    // The racer is looked up again because the reload built a new one. A single frame of climbing
    // would already lift it by about 0.03, so the exact 0 shows the flag was cleared before it
    // could act.
    EXPECT_EQ(world.findByName("Players")->transform().position().y, 0.0f);
}

}  // namespace
}  // namespace vehicle_test
