// The race flow meeting the player's terrain triggers in a stepped world: a stair volume
// switches the chase camera's damping off and back on, and a finish line crossed twice (a
// body switched in on the line) finishes the race once.
#include <gtest/gtest.h>

#include "game/RaceScene.h"
#include "game/SavedKeys.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/PlayerTrigger.h"

using game::Form;
using game::GameManager;
using platform::PlayerPrefs;
using platform::Vec3;
using race_test::RaceWorld;

namespace {

struct RaceTriggers : ::testing::Test {
    RaceWorld w;

    void SetUp() override {
        w.load();
        // As the scene builds the racer: a kinematic body on the racer object, a trigger box,
        // the body tag and a PlayerTrigger on every form body.
        GameManager& gm = w.gm();
        auto& rb = gm.MainPlayer->AddComponent<platform::Rigidbody>();
        rb.isKinematic = true;
        rb.useGravity = false;
        for (const game::FormInfo& f : game::kForms) {
            platform::GameObject& body = w.body(f.form);
            auto& box = body.AddComponent<platform::BoxCollider>();
            box.isTrigger = true;
            box.size = {1, 1, 1};
            body.AddComponent<vehicle::PlayerTrigger>();
        }
        gm.MainPlayer->transform().setPosition({0, 0, 0});
    }

    void volume(const std::string& tag, float z, float length) {
        platform::GameObject& v = w.world.createObject(tag + "Volume");
        v.tag = tag;
        v.transform().setPosition({0, 0, z});
        auto& box = v.AddComponent<platform::BoxCollider>();
        box.isTrigger = true;
        box.size = {18, 4, length};
    }

    // Moves the racer to z and runs long enough for a physics step there.
    void moveTo(float z) {
        w.gm().MainPlayer->transform().setPosition({0, 0, z});
        w.world.runFrames(2);
    }
};

TEST_F(RaceTriggers, StairsSwitchTheCameraDampingOffAndBack) {
    volume("Stair", 10, 4);
    game::CameraSmoothFollow& cam = w.camera();
    EXPECT_EQ(cam.rotationDamping, 5);
    moveTo(6);
    EXPECT_EQ(cam.rotationDamping, 5);
    moveTo(10);
    EXPECT_EQ(cam.rotationDamping, 0);
    EXPECT_EQ(cam.heightDamping, 0);
    // On the stairs the view keeps its heading although the runner turns.
    const float heading = cam.transform().eulerAngles().y;
    w.gm().CharacterTrans->transform().setEulerAngles({0, 60, 0});
    moveTo(11);
    EXPECT_NEAR(cam.transform().eulerAngles().y, heading, 1e-3);
    moveTo(14);
    EXPECT_EQ(cam.rotationDamping, 5);
    EXPECT_EQ(cam.heightDamping, 3);
    w.world.runFor(3);
    EXPECT_NEAR(platform::Mathf::DeltaAngle(cam.transform().eulerAngles().y, 60), 0, 1);
}

TEST_F(RaceTriggers, FinishLineCrossedTwiceFinishesOnce) {
    volume("RaceFinish", 20, 2);
    w.setLevel(0);
    moveTo(20);
    GameManager& gm = w.gm();
    EXPECT_TRUE(gm.levelFinished());
    EXPECT_TRUE(gm.SuccessParticle->activeSelf());
    EXPECT_FALSE(w.camera().enabled());

    // The player switches form on the line: the Car body enters the finish volume afresh.
    gm.OnPressChangePlayer("Car");
    w.world.runFrames(3);
    EXPECT_TRUE(w.body(Form::Car).activeSelf());
    EXPECT_EQ(PlayerPrefs::GetFloat(game::keys::kTotalBonusCollected), 600);
    EXPECT_EQ(w.sdk().count("Success_Shape_Level_0"), 1);

    w.world.runFor(3.1);
    EXPECT_TRUE(gm.RankPanel->activeSelf());
    gm.RankPanel->SetActive(false);
    w.world.runFor(1);
    EXPECT_FALSE(gm.RankPanel->activeSelf()) << "the standings open once";
}

}  // namespace
