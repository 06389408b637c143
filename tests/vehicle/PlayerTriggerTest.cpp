// The player's terrain triggers: every entry and exit rule by (volume tag, body tag), the fall
// and recovery with the camera's return, the stairs' camera damping, passable obstacles, the
// finish (once per race), and balloons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VehicleRig.h"
#include "analytics/FirebaseHandler.h"
#include "game/SavedKeys.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "vehicle/BaloonHit.h"

namespace vehicle_test {
namespace {

// The speeds that the rules write in the tables below are 0, 1, 2, 5, 6 and 8, so finding 3
// afterwards means that no rule touched the speed.
constexpr float kUnchanged = 3;  // the racer's speed before the contact

// The handlers take the other object's collider, so tests that call them directly fetch it here.
// The object must carry a BoxCollider, because the result is dereferenced unchecked.
platform::Collider& colliderOf(GameObject& o) {
    return *o.GetComponent<platform::BoxCollider>();
}

// One row of the entry and exit tables. The exit test reads only other, form, level and wantSpeed;
// there the controller must end enabled in every case.
struct ContactCase {
    const char* other;
    Form form;
    int level;          // saved "CLevel"
    bool startEnabled;  // the controller before the contact
    float wantSpeed;
    bool wantEnabled;
    bool wantWindHidden;
};

std::string describe(const ContactCase& c) {
    return std::string(c.other) + " on " + game::formInfo(c.form).name + " at level " +
           std::to_string(c.level);
}

TEST(PlayerTriggerRules, EntryRulesByVolumeAndBody) {
    // There are two ways of stopping. A boat on a road or bridge, and a car at a helicopter
    // volume, have the controller disabled and keep their speed of 3; the other stopped bodies get
    // speed 0 with the controller still on. Rows that start disabled show whether a rule switches
    // it on again: water does for a boat, while the helicopter, glide and stop volumes leave it
    // off.
    const std::vector<ContactCase> cases{
        {"Stair", Form::Car, 0, true, 0, true, false},
        {"Stair", Form::Drill, 0, true, 0, true, false},
        {"Stair", Form::QuadBike, 0, true, 0, true, false},
        {"Stair", Form::Character, 0, true, kUnchanged, true, false},
        {"Stair", Form::Bike, 0, true, kUnchanged, true, false},
        {"Road", Form::Boat, 0, true, kUnchanged, false, false},
        {"Road", Form::SnowMobile, 0, true, 0, true, false},
        {"Road", Form::Car, 0, true, kUnchanged, true, false},
        {"Bridge", Form::Boat, 0, true, kUnchanged, false, false},
        {"Bridge", Form::Car, 0, true, 0, true, false},
        {"Bridge", Form::SnowMobile, 0, true, 0, true, false},
        {"Bridge", Form::Drill, 0, true, 0, true, false},
        {"Bridge", Form::Bike, 0, true, kUnchanged, true, false},
        // A stopped boat is restarted by water.
        {"Water", Form::Boat, 0, false, 8, true, true},
        {"Water", Form::Drill, 0, true, 2, true, true},
        {"Water", Form::Car, 0, true, 2, true, true},
        {"Water", Form::Character, 0, true, 2, true, true},
        {"Water", Form::Bike, 0, true, kUnchanged, true, false},
        {"AIHelicopter", Form::Car, 0, true, kUnchanged, false, false},
        {"AIHelicopter", Form::Character, 0, true, 0, true, false},
        {"AIHelicopter", Form::Bike, 0, true, 0, true, false},
        {"AIHelicopter", Form::Drill, 0, true, 0, true, false},
        {"AIHelicopter", Form::QuadBike, 0, true, kUnchanged, true, false},
        {"AIHelicopter", Form::Helicopter, 0, false, kUnchanged, false, false},
        // Snow stops every body but the snowmobile's, tagged or not.
        {"SnowMobile", Form::SnowMobile, 0, true, kUnchanged, true, false},
        {"SnowMobile", Form::Car, 0, true, 0, true, false},
        {"SnowMobile", Form::Glider, 0, true, 0, true, false},
        {"SnowMobile", Form::Helicopter, 0, true, 0, true, false},
        {"Glide", Form::Character, 0, true, 0, true, false},
        {"Glide", Form::Car, 0, true, 0, true, false},
        {"Glide", Form::QuadBike, 0, true, 0, true, false},
        {"Glide", Form::Bike, 0, true, 0, true, false},
        {"Glide", Form::SnowMobile, 0, true, 0, true, false},
        {"Glide", Form::Drill, 0, true, kUnchanged, true, false},
        {"Glide", Form::Glider, 0, false, kUnchanged, false, false},
        // Deep water slows only on the fourth course (saved level 3).
        {"Water2", Form::Character, 3, true, 2, true, false},
        {"Water2", Form::Car, 3, true, 2, true, false},
        {"Water2", Form::Boat, 3, true, 6, true, false},
        {"Water2", Form::Character, 4, true, kUnchanged, true, false},
        {"Water2", Form::Boat, 0, true, kUnchanged, true, false},
        {"Stop", Form::Glider, 0, false, 1, false, false},
        {"Stop", Form::Car, 0, true, kUnchanged, true, false},
        {"Untagged", Form::Car, 0, true, kUnchanged, true, false},
    };
    for (const ContactCase& c : cases) {
        VehicleRig rig;
        // The level is written for every case, 0 included, so no case depends on what an earlier
        // one saved.
        platform::PlayerPrefs::SetInt(game::keys::kCLevel, c.level);
        rig.become(c.form);
        rig.controller.moveSpeed = kUnchanged;
        rig.controller.setEnabled(c.startEnabled);
        GameObject& v = rig.volume(c.other, {-1, -1, -1}, {1, 1, 1});
        // The handler is called directly and no frame is run, so the controller's own probes
        // cannot change the speed or the wind before the checks.
        rig.trigger(c.form).OnTriggerEnter(colliderOf(v));
        EXPECT_EQ(rig.controller.moveSpeed, c.wantSpeed) << describe(c);
        EXPECT_EQ(rig.controller.enabled(), c.wantEnabled) << describe(c);
        EXPECT_EQ(!rig.windParticle.activeSelf(), c.wantWindHidden) << describe(c);
    }
}

TEST(PlayerTriggerRules, ExitRulesByVolumeAndBody) {
    // The two kinds of water differ on the way out. The drill is stopped on leaving Water but
    // unaffected by Water2, and the runner recovers to 5 from the one and to 8 from the other. A
    // car gets 5 from both.
    const std::vector<ContactCase> cases{
        {"Water", Form::Boat, 0, true, 0, true, false},
        {"Water2", Form::Boat, 0, true, 0, true, false},
        {"Water", Form::Drill, 0, true, 0, true, false},
        {"Water2", Form::Drill, 0, true, kUnchanged, true, false},
        {"Water", Form::Character, 0, true, 5, true, false},
        // Leaving deep water applies on every level, although entering it does only on level 3.
        {"Water2", Form::Character, 0, true, 8, true, false},
        {"Water", Form::Car, 0, true, 5, true, false},
        {"Water2", Form::Car, 7, true, 5, true, false},
        {"Water", Form::Bike, 0, true, kUnchanged, true, false},
        {"Road", Form::Boat, 0, true, kUnchanged, true, false},
    };
    for (const ContactCase& c : cases) {
        VehicleRig rig;
        platform::PlayerPrefs::SetInt(game::keys::kCLevel, c.level);
        rig.become(c.form);
        rig.controller.moveSpeed = kUnchanged;
        GameObject& v = rig.volume(c.other, {-1, -1, -1}, {1, 1, 1});
        // No entry comes first, so the exit rules must work from the tags alone and not from a
        // remembered entry.
        rig.trigger(c.form).OnTriggerExit(colliderOf(v));
        EXPECT_EQ(rig.controller.moveSpeed, c.wantSpeed) << describe(c);
        EXPECT_TRUE(rig.controller.enabled()) << describe(c);
    }
}

class PlayerTriggerTest : public ::testing::Test {
  protected:
    VehicleRig rig;
    // A box around the origin. Passing false for trigger makes it solid, which the obstacle test
    // needs in order to see it being opened.
    GameObject& volume(const char* tag, bool trigger = true) {
        return rig.volume(tag, {-1, -1, -1}, {1, 1, 1}, trigger);
    }
};

TEST_F(PlayerTriggerTest, StairsFreezeTheCameraDampingWhateverTheFormAndLeavingRestoresIt) {
    GameObject& stair = volume("Stair");
    // One camera is carried through all the forms, so each pass after the first starts from the
    // damping that the previous exit restored. Forms whose speed the stairs do not change are
    // included on purpose.
    for (Form f : {Form::Character, Form::Car, Form::Helicopter, Form::Boat, Form::Glider}) {
        rig.become(f);
        rig.trigger(f).OnTriggerEnter(colliderOf(stair));
        EXPECT_EQ(rig.chase.rotationDamping, 0.0f) << game::formInfo(f).name;
        EXPECT_EQ(rig.chase.heightDamping, 0.0f) << game::formInfo(f).name;
        rig.trigger(f).OnTriggerExit(colliderOf(stair));
        EXPECT_EQ(rig.chase.rotationDamping, 5.0f) << game::formInfo(f).name;
        EXPECT_EQ(rig.chase.heightDamping, 3.0f) << game::formInfo(f).name;
    }
}

TEST_F(PlayerTriggerTest, RigidDropsTheRunnerAndRigidOffCatchesItWithTheCameraBackASecondLater) {
    GameObject& rigid = volume("Rigid");
    // Falling hands the camera to a separate target and disables the controller, so forward
    // movement is suspended until the catching volume is entered.
    rig.trigger(Form::Character).OnTriggerEnter(colliderOf(rigid));
    EXPECT_EQ(rig.chase.target.get(), &rig.fallTrans);
    EXPECT_TRUE(rig.runnerFalling());
    EXPECT_TRUE(rig.runnerAnim().GetBool("IsFall"));
    EXPECT_FALSE(rig.controller.enabled());

    GameObject& off = volume("RigidOff");
    // Zeroed so that the 8 checked below can come only from the catching volume.
    rig.controller.moveSpeed = 0;
    rig.trigger(Form::Character).OnTriggerEnter(colliderOf(off));
    EXPECT_TRUE(rig.runnerLanded());
    EXPECT_FALSE(rig.runnerAnim().GetBool("IsFall"));
    EXPECT_TRUE(rig.controller.enabled());
    EXPECT_EQ(rig.controller.moveSpeed, 8.0f);
    // The camera's return is a delayed call, separate from the landing itself: the runner is
    // already running again while the camera still follows the fall target.
    EXPECT_TRUE(rig.trigger(Form::Character).IsInvoking("CameraBack"));

    // The two runs bracket the delay. At 0.9 seconds the camera must not have moved back yet, and
    // at 1.1 it must have.
    rig.world.runFor(0.9);
    EXPECT_EQ(rig.chase.target.get(), &rig.fallTrans);
    rig.world.runFor(0.2);
    EXPECT_EQ(rig.chase.target.get(), &rig.characterTrans);
}

TEST_F(PlayerTriggerTest, FallVolumesActOnlyOnTheRunnersBody) {
    rig.become(Form::Car);
    // The car enters the same volume that drops the runner. The controller, the runner's physics
    // state and the camera target must all stay as they were.
    rig.trigger(Form::Car).OnTriggerEnter(colliderOf(volume("Rigid")));
    EXPECT_TRUE(rig.runnerLanded());
    EXPECT_TRUE(rig.controller.enabled());
    EXPECT_EQ(rig.chase.target.get(), &rig.characterTrans);
}

TEST_F(PlayerTriggerTest, PassableObstaclesTurnIntoTriggerVolumes) {
    struct Case {
        const char* other;
        Form form;
        bool wantOpened;
    };
    // Stop opens for both bodies tried here, but AlBike opens only for the car and the bike. The
    // road row guards against opening every solid volume that is touched.
    const std::vector<Case> cases{
        {"Stop", Form::Glider, true},         {"Stop", Form::Car, true},
        {"GlideDown", Form::Character, true}, {"AlBike", Form::Car, true},
        {"AlBike", Form::Bike, true},         {"AlBike", Form::Boat, false},
        {"AlBike", Form::Character, false},   {"Road", Form::Car, false},
    };
    for (const Case& c : cases) {
        // Opening changes the volume itself, so each case needs a new solid one; a reused volume
        // would already be a trigger.
        GameObject& v = volume(c.other, false);
        rig.become(c.form);
        rig.trigger(c.form).OnTriggerEnter(colliderOf(v));
        EXPECT_EQ(v.GetComponent<platform::BoxCollider>()->isTrigger, c.wantOpened)
            << c.other << " on " << game::formInfo(c.form).name;
    }
}

// Through real contacts: the runner wades through a water volume and out again.
TEST_F(PlayerTriggerTest, TheRunnerSlowsInWaterAndRecoversOnLeaving) {
    rig.road(0, -20, 60);
    // The water lies on top of the road from z = 5 to 10, so the runner has ground under it all
    // the way through.
    rig.road(0, 5, 10, "Water");
    rig.controller.moveSpeed = 5;
    for (int i = 0; i < 600 && rig.players.transform().position().z < 5; ++i) rig.world.runFrames(1);
    // A few more frames let the contact be delivered before the speed is read.
    rig.world.runFrames(3);
    EXPECT_EQ(rig.controller.moveSpeed, 2.0f);
    // Wading at 2, the runner needs a little over three seconds, about 200 frames, to get from 5
    // to 11.5, so the 600-frame limit leaves room. Stopping 1.5 past the water's end gives the
    // whole body time to leave it.
    for (int i = 0; i < 600 && rig.players.transform().position().z < 11.5f; ++i) rig.world.runFrames(1);
    EXPECT_EQ(rig.controller.moveSpeed, 5.0f);
}

// Adds a recording analytics logger and a leaderboard counter, so that the finish can be checked
// for how often it reports as well as for what it changes.
class FinishTest : public PlayerTriggerTest {
  protected:
    GameObject& fbHolder = rig.world.createObject("Analytics");
    analytics::FirebaseHandler* fb = nullptr;
    int leaderboardRequests = 0;

    void SetUp() override {
        // This must come before AddComponent: on an inactive object the new component does not
        // start up. The static instance is therefore assigned by hand below.
        fbHolder.SetActive(false);  // no SDK start-up; the logger just records
        fb = &fbHolder.AddComponent<analytics::FirebaseHandler>();
        analytics::FirebaseHandler::instance = fb;
        vehicle::PlayerTrigger::requestLeaderboard = [this] { ++leaderboardRequests; };
        // The saved level becomes part of the event name, so successEvents must look for the same
        // number.
        platform::PlayerPrefs::SetInt(game::keys::kCLevel, 3);
        rig.successParticle.SetActive(false);
    }
    // The instance is static and would otherwise outlive the rig's world, which owns the logger.
    void TearDown() override { analytics::FirebaseHandler::instance = nullptr; }

    int successEvents() {
        int n = 0;
        for (const auto& e : platform::AnalyticsSdk::of(rig.world).events())
            n += e.name == "Success_Shape_Level_3";
        return n;
    }
};

TEST_F(FinishTest, TheFinishLineCompletesTheLevelOnce) {
    GameObject& line = volume("RaceFinish");
    rig.become(Form::Car);
    rig.trigger(Form::Car).OnTriggerEnter(colliderOf(line));
    EXPECT_TRUE(rig.gm.levelFinished());
    EXPECT_EQ(platform::PlayerPrefs::GetFloat(game::keys::kTotalBonusCollected), 600.0f);
    EXPECT_EQ(rig.controller.moveSpeed, 15.0f);
    EXPECT_FALSE(rig.chase.enabled());
    EXPECT_TRUE(rig.successParticle.activeSelf());
    EXPECT_EQ(leaderboardRequests, 1);
    EXPECT_EQ(successEvents(), 1);

    // A body switched in on the line enters it again: nothing more happens.
    rig.controller.moveSpeed = 4;
    rig.successParticle.SetActive(false);
    rig.become(Form::Bike);
    // The second entry arrives through another body's trigger, so the once-per-race guard must be
    // shared by the bodies and not kept in each one.
    rig.trigger(Form::Bike).OnTriggerEnter(colliderOf(line));
    EXPECT_EQ(platform::PlayerPrefs::GetFloat(game::keys::kTotalBonusCollected), 600.0f);
    EXPECT_EQ(rig.controller.moveSpeed, 4.0f);
    EXPECT_FALSE(rig.successParticle.activeSelf());
    EXPECT_EQ(leaderboardRequests, 1);
    EXPECT_EQ(successEvents(), 1);
}

TEST_F(FinishTest, WithoutAnAnalyticsLoggerTheFinishStillRuns) {
    // The handler must cope with a null logger: only the event is dropped, while the level still
    // completes and the speed is still set.
    analytics::FirebaseHandler::instance = nullptr;
    rig.trigger(Form::Character).OnTriggerEnter(colliderOf(volume("RaceFinish")));
    EXPECT_TRUE(rig.gm.levelFinished());
    EXPECT_EQ(rig.controller.moveSpeed, 15.0f);
    EXPECT_EQ(successEvents(), 0);
}

// The balloon has its mesh on the object itself and the burst effect as a child. A burst hides the
// first and shows the second. The members depend on balloon, so it has to stay declared first.
class BaloonTest : public PlayerTriggerTest {
  protected:
    GameObject& balloon = rig.world.createObject("Balloon");
    GameObject& burst = balloon.createChild("Burst");
    platform::MeshRenderer& mesh = balloon.AddComponent<platform::MeshRenderer>();
    vehicle::BaloonHit& hit = balloon.AddComponent<vehicle::BaloonHit>();

    void SetUp() override {
        balloon.tag = "Baloon";
        burst.SetActive(false);
        hit.Baloon = &balloon;
    }
    // Just a tag and a collider, with no controller or trigger behind it, so the balloon can tell
    // racers apart only by tag.
    GameObject& racerBody(const char* tag) {
        GameObject& b = rig.world.createObject("Body");
        b.tag = tag;
        b.AddComponent<platform::BoxCollider>();
        return b;
    }
};

TEST_F(BaloonTest, AnyRacerBurstsABalloonAndOnlyThePlayersDrillMakesTheSound) {
    struct Case {
        const char* bodyTag;
        bool wantSound;
    };
    for (const Case c : std::vector<Case>{{"PDrill", true}, {"PCar", false}, {"AIShape1", false}}) {
        // The same balloon is used for every case, so all three effects are put back first.
        // Without the Stop, the drill's sound would carry over into the silent cases.
        mesh.setEnabled(true);
        burst.SetActive(false);
        rig.gm.BaloonSound->Stop();
        hit.OnTriggerEnter(colliderOf(racerBody(c.bodyTag)));
        EXPECT_FALSE(mesh.enabled()) << c.bodyTag;
        EXPECT_TRUE(burst.activeSelf()) << c.bodyTag;
        EXPECT_EQ(rig.gm.BaloonSound->isPlaying(), c.wantSound) << c.bodyTag;
    }
}

TEST_F(BaloonTest, AnObjectNotTaggedAsABalloonNeverBursts) {
    // The drill is used because it normally causes all three effects; with the wrong tag on the
    // balloon, none of them may happen.
    balloon.tag = "Untagged";
    hit.OnTriggerEnter(colliderOf(racerBody("PDrill")));
    EXPECT_TRUE(mesh.enabled());
    EXPECT_FALSE(burst.activeSelf());
    EXPECT_FALSE(rig.gm.BaloonSound->isPlaying());
}

TEST_F(BaloonTest, TheDrillBurstsABalloonThroughARealContact) {
    rig.road(0, -20, 60);
    // A new balloon is built because the fixture's own is given no collider. It spans z from 3 to
    // 4.2 across the drill's path, and at speed 8 the drill covers that distance well within the
    // second that is run.
    GameObject& b = rig.volume("Baloon", {-0.6f, 0.2f, 3}, {0.6f, 1.4f, 4.2f});
    GameObject& effect = b.createChild("Burst");
    effect.SetActive(false);
    auto& m = b.AddComponent<platform::MeshRenderer>();
    b.AddComponent<vehicle::BaloonHit>().Baloon = &b;
    rig.become(Form::Drill);
    rig.controller.moveSpeed = 8;
    rig.world.runFor(1.0);
    EXPECT_FALSE(m.enabled());
    EXPECT_TRUE(effect.activeSelf());
    EXPECT_TRUE(rig.gm.BaloonSound->isPlaying());
}

}  // namespace
}  // namespace vehicle_test
