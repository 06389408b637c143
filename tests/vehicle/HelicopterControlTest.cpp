// The flight sensors: which racer and body each sensor name serves, the helicopter's lift over
// a wall, the glider's lift, restart, slow-down and descent, and the rivals' sensors.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "VehicleRig.h"
#include "vehicle/HelicopterControl.h"

namespace vehicle_test {
namespace {

using vehicle::HelicopterControl;

constexpr float kLift = 4;  // sensor speed, units per second
// The lift of one frame at 60 frames per second, about 0.067. Heights change in whole steps, so
// tests that look for a stopping height allow one step beyond the edge.
constexpr float kStep = kLift / 60.0f;

// A rival's course controller as the sensors see it.
class StubRival : public game::CourseController {};

// A sensor riding on a flying body just above its base, looking ahead, as the scene places it.
HelicopterControl& addSensor(GameObject& body, const std::string& name) {
    // The name is what picks the racer and the body the sensor drives, so it is given as the
    // object is created, before the component is added.
    GameObject& s = body.createChild(name);
    // A body's origin lies kBodyHeight above its base, so this puts the sensor 0.1 above the base
    // and 0.5 ahead of the body's centre. Over flat ground its ray starts near y 0.1.
    s.transform().setLocalPosition({0, -VehicleRig::kBodyHeight + 0.1f, 0.5f});
    auto& h = s.AddComponent<HelicopterControl>();
    h.speed = kLift;
    return h;
}

TEST(HelicopterControlNames, EachSensorNameServesOneRacerAndOneFlyingBody) {
    struct Case {
        const char* name;
        // Empty for a name that serves no racer; the form beside it is then not compared.
        std::optional<int> racer;
        Form form;
    };
    // Racer 0 is the player and 1 to 3 are the rivals, so the digit in a name is one higher than
    // the index. The last four are near misses: a digit past the last racer, a lower-case letter,
    // a missing digit and an empty name.
    const std::vector<Case> cases{
        {"H1", 0, Form::Helicopter},
        {"H2", 1, Form::Helicopter},
        {"H3", 2, Form::Helicopter},
        {"H4", 3, Form::Helicopter},
        {"Glider1", 0, Form::Glider},
        {"Glider2", 1, Form::Glider},
        {"Glider3", 2, Form::Glider},
        {"Glider4", 3, Form::Glider},
        {"H5", std::nullopt, Form::Helicopter},
        {"h1", std::nullopt, Form::Helicopter},
        {"Glider", std::nullopt, Form::Glider},
        {"", std::nullopt, Form::Glider},
    };
    for (const Case& c : cases) {
        const auto role = HelicopterControl::roleOf(c.name);
        // An assert, because a mismatch would have the lines below read an empty optional.
        ASSERT_EQ(role.has_value(), c.racer.has_value()) << c.name;
        if (!role) continue;
        EXPECT_EQ(role->racer, *c.racer) << c.name;
        EXPECT_EQ(role->form, c.form) << c.name;
    }
}

class HelicopterFlightTest : public ::testing::Test {
  protected:
    VehicleRig rig;

    // The player switched to the Helicopter: its controller is off until "Forward".
    HelicopterControl& takeOff() {
        rig.road(0, -20, 60);
        rig.become(Form::Helicopter);
        // With the controller off the racer stands still, so a change in the body's height can
        // only come from the sensor.
        rig.controller.setEnabled(false);
        rig.controller.moveSpeed = 5;
        return addSensor(rig.body(Form::Helicopter), "H1");
    }
    // Child 0 of the body is its base and the sensor is added after it as child 1, so this is
    // valid only once takeOff has run.
    float sensorY() { return rig.body(Form::Helicopter).child(1)->transform().position().y; }
    float bodyY() { return rig.body(Form::Helicopter).transform().position().y; }
};

TEST_F(HelicopterFlightTest, H1RisesOverAHelicopterWallAndStopsOnceItsProbeClearsTheTop) {
    takeOff();
    rig.volume("AIHelicopter", {-10, 0, 2}, {10, 5, 3});
    const float y0 = bodyY();
    rig.world.runFrames(1);
    EXPECT_NEAR(bodyY() - y0, kStep, 1e-5f);

    // Three seconds would be enough to rise 12 units, while the sensor needs only about 4.9 to
    // reach the top at 5. The stop therefore comes from the ray and not from the time running out.
    rig.world.runFor(3.0);
    // Lifted until the sensor's ray passed over the wall's top, then held there.
    EXPECT_GT(sensorY(), 5.0f);
    // The last lift begins with the sensor no higher than 5, so it ends at most one step above;
    // the small extra term is for rounding.
    EXPECT_LE(sensorY(), 5.0f + kStep + 1e-4f);
    const float held = bodyY();
    rig.world.runFor(1.0);
    // Compared exactly, because a sensor that sees nothing must not touch the body at all.
    EXPECT_EQ(bodyY(), held);
    // Only the body rose; the racer object stayed where it was, paused.
    EXPECT_EQ(rig.players.transform().position(), Vec3::zero());
    EXPECT_FALSE(rig.controller.enabled());
}

TEST_F(HelicopterFlightTest, ForwardAboveTheWallRestartsTheRacerAtTheHeightReached) {
    takeOff();
    rig.volume("AIHelicopter", {-10, 0, 2}, {10, 5, 3});
    // This volume begins where the wall ends, at y 5 and with the same front face, so the ray
    // meets it as soon as it clears the top.
    rig.volume("Forward", {-10, 5, 2}, {10, 9, 2.1f});
    // The climb takes about 74 frames; the limit of 300 keeps a sensor that never restarts the
    // racer from looping for ever.
    for (int i = 0; i < 300 && !rig.controller.enabled(); ++i) rig.world.runFrames(1);
    ASSERT_TRUE(rig.controller.enabled());
    const float held = bodyY();
    EXPECT_GT(sensorY(), 5.0f);

    rig.world.runFor(1.0);
    // A second at speed 5 covers about 5 units, and 4.5 leaves some slack. The height check after
    // it shows that the restarted racer carries the body forward without dropping it.
    EXPECT_GT(rig.players.transform().position().z, 4.5f);
    EXPECT_EQ(bodyY(), held);
}

TEST_F(HelicopterFlightTest, StopSlowsThePlayersHelicopterOnly) {
    takeOff();
    // takeOff leaves the controller off; it is switched on here so that Stop acts on a running
    // racer.
    rig.controller.setEnabled(true);
    rig.marker("Stop", 2);
    rig.world.runFrames(1);
    // The player's helicopter is slowed from 5 to 2, whereas a glider goes down to 1.
    EXPECT_EQ(rig.controller.moveSpeed, 2.0f);
}

TEST_F(HelicopterFlightTest, AHiddenSensorDoesNothing) {
    takeOff();
    rig.volume("AIHelicopter", {-10, 0, 2}, {10, 5, 3});
    // The sensor is a child of the helicopter body, so changing form hides it together with the
    // body, although the wall is still right ahead.
    rig.become(Form::Character);
    const float y0 = bodyY();
    rig.world.runFor(0.5);
    EXPECT_EQ(bodyY(), y0);
}

class GliderFlightTest : public ::testing::Test {
  protected:
    VehicleRig rig;

    // Unlike takeOff, this leaves the controller running, so that a test can see Glide pause it.
    void glide() {
        rig.road(0, -20, 60);
        rig.become(Form::Glider);
        rig.controller.moveSpeed = 8;
        addSensor(rig.body(Form::Glider), "Glider1");
    }
    GameObject& glider() { return rig.body(Form::Glider); }
};

TEST_F(GliderFlightTest, GlideLiftsTheGliderAndPausesTheRacer) {
    glide();
    // The marker reaches from -20 to 20 in height, so the ray keeps meeting it while the glider
    // rises.
    rig.marker("Glide", 2, -20, 20);
    const float y0 = glider().transform().position().y;
    rig.world.runFrames(1);
    EXPECT_FALSE(rig.controller.enabled());
    rig.world.runFrames(9);
    // The frame that pauses the racer lifts as well: 1 + 9 frames give 10 steps, about 0.67.
    EXPECT_NEAR(glider().transform().position().y - y0, 10 * kStep, 1e-4f);
}

TEST_F(GliderFlightTest, ForwardRestartsAndStopSlowsTheRacer) {
    glide();
    rig.controller.setEnabled(false);
    GameObject& m = rig.marker("Forward", 2, -20, 20);
    rig.world.runFrames(1);
    EXPECT_TRUE(rig.controller.enabled());

    // Retagging the same volume is enough, because the sensor goes by the tag its ray finds in the
    // current frame.
    m.tag = "Stop";
    rig.world.runFrames(1);
    EXPECT_EQ(rig.controller.moveSpeed, 1.0f);
}

TEST_F(GliderFlightTest, GlideDownLowersTheGliderUntilItIsBelowMinusFive) {
    glide();
    // Speed 0 holds the racer short of the marker without switching its controller off.
    rig.controller.moveSpeed = 0;
    rig.marker("GlideDown", 2, -20, 20);
    // Exactly at the edge the glider still sinks once (the test is y >= -5) ...
    glider().transform().setPosition({0, -5, 0});
    // -5 still passes the test, so one step brings the glider to about -5.067, where the test
    // fails and the sinking ends.
    rig.world.runFrames(1);
    EXPECT_NEAR(glider().transform().position().y, -5 - kStep, 1e-5f);
    // ... and stops at the first frame below it.
    rig.world.runFrames(10);
    EXPECT_NEAR(glider().transform().position().y, -5 - kStep, 1e-5f);
}

TEST_F(GliderFlightTest, GlideDownFromAboveSinksAtTheSensorSpeed) {
    glide();
    rig.controller.moveSpeed = 0;
    rig.marker("GlideDown", 2, -20, 20);
    glider().transform().setPosition({0, -4, 0});
    rig.world.runFor(1.0);
    // From -4 down at 4 per second: the first frame below -5 ends the descent.
    const float y = glider().transform().position().y;
    EXPECT_LT(y, -5.0f);
    // The descent covers 1 unit in about 15 steps, well within the second. The last step starts at
    // -5 or above, so the glider ends no more than one step below it.
    EXPECT_GE(y, -5.0f - kStep - 1e-4f);
}

// The rivals' sensors move their own racer's body and start and stop that racer's controller.
class RivalSensorTest : public ::testing::Test {
  protected:
    // The order of these members matters: the rival is created in the rig's world, and its
    // controller is added to the rival.
    VehicleRig rig;
    GameObject& rival = rig.world.createObject("Ai-Shapes-2");
    StubRival& rivalController = rival.AddComponent<StubRival>();

    void SetUp() override {
        // The bodies are found by childIndex, so they must be created in child order, which is the
        // order of kForms.
        for (const game::FormInfo& f : game::kForms) {
            GameObject& b = rival.createChild(f.name);
            b.transform().setLocalPosition({0, VehicleRig::kBodyHeight, 0});
            b.createChild("Base").transform().setLocalPosition({0, -VehicleRig::kBodyHeight, 0});
            // Every body starts hidden; a test shows only the one whose sensor it tries.
            b.SetActive(false);
        }
        rival.transform().setPosition({4, 0, 0});
        // The sensors reach their racer through GameManager. Shape2 is racer 2, the one served by
        // H3 and Glider3.
        rig.gm.Shape2 = &rival;
    }
    GameObject& rivalBody(Form f) { return *rival.child(game::childIndex(f)); }
};

TEST_F(RivalSensorTest, Glider3LiftsShape2sGliderAndPausesAndRestartsItsController) {
    rivalBody(Form::Glider).SetActive(true);
    addSensor(rivalBody(Form::Glider), "Glider3");
    GameObject& m = rig.volume("Glide", {0, -20, 3}, {8, 20, 3.1f});
    const float y0 = rivalBody(Form::Glider).transform().position().y;
    rig.world.runFrames(3);
    EXPECT_FALSE(rivalController.enabled());
    EXPECT_NEAR(rivalBody(Form::Glider).transform().position().y - y0, 3 * kStep, 1e-4f);
    // The player's glider and controller are untouched.
    EXPECT_TRUE(rig.controller.enabled());

    m.tag = "Forward";
    rig.world.runFrames(1);
    EXPECT_TRUE(rivalController.enabled());

    m.tag = "Stop";
    rivalController.moveSpeed = 5;
    rig.world.runFrames(1);
    EXPECT_EQ(rivalController.moveSpeed, 1.0f);
}

TEST_F(RivalSensorTest, H3LiftsShape2sHelicopterButIgnoresStopAndGlideDown) {
    rivalBody(Form::Helicopter).SetActive(true);
    addSensor(rivalBody(Form::Helicopter), "H3");
    GameObject& m = rig.volume("AIHelicopter", {0, -20, 3}, {8, 20, 3.1f});
    const float y0 = rivalBody(Form::Helicopter).transform().position().y;
    rig.world.runFrames(2);
    EXPECT_NEAR(rivalBody(Form::Helicopter).transform().position().y - y0, 2 * kStep, 1e-4f);

    // 5 differs from both slowed speeds, 1 and 2, so a Stop that took effect would show.
    rivalController.moveSpeed = 5;
    for (const char* tag : {"Stop", "GlideDown", "Glide"}) {
        m.tag = tag;
        // Read again for each tag, so that a movement caused by one tag is not blamed on the next.
        const float y = rivalBody(Form::Helicopter).transform().position().y;
        rig.world.runFrames(1);
        EXPECT_EQ(rivalController.moveSpeed, 5.0f) << tag;
        EXPECT_EQ(rivalBody(Form::Helicopter).transform().position().y, y) << tag;
        EXPECT_TRUE(rivalController.enabled()) << tag;
    }
}

TEST_F(RivalSensorTest, ASensorWithAnotherNameOnlyProbes) {
    rivalBody(Form::Glider).SetActive(true);
    // This name has no role. The sensor still runs on a visible body inside a Glide volume, which
    // would lift a glider with a known name, yet neither the body nor the controller may change.
    addSensor(rivalBody(Form::Glider), "Glider5");
    rig.volume("Glide", {0, -20, 3}, {8, 20, 3.1f});
    const float y0 = rivalBody(Form::Glider).transform().position().y;
    rig.world.runFrames(5);
    EXPECT_TRUE(rivalController.enabled());
    EXPECT_EQ(rivalBody(Form::Glider).transform().position().y, y0);
}

}  // namespace
}  // namespace vehicle_test
