// The real "GamePlay" scene holds everything the race flow reads: every reference GameManager
// and the rules reach through it, and the bindings of the buttons the race flow shows. The
// race-flow tests' small scene is held to the same references (tests/game/RaceSceneTest.cpp).
#include <gtest/gtest.h>

#include "content/CourseData.h"
#include "game/GameManager.h"
#include "scenes/GamePlayScene.h"
#include "support/FreshSave.h"
#include "support/RaceFlowWiring.h"

namespace {

class GamePlayWiring : public ::testing::Test {
  protected:
    void SetUp() override {
        content::CourseLoad load = content::loadCourseFile(content::defaultCourseFile());
        ASSERT_TRUE(load.ok());
        courses = load.file;
        scenes::GamePlayScene::registerWith(world, courses);
        world.loadScene(scenes::GamePlayScene::kName);
        world.runFrames(1);
        ASSERT_NE(game::GameManager::Instance.get(), nullptr);
    }
    game::GameManager& gm() const { return *game::GameManager::Instance; }

    testing_support::FreshSave save;  // outlives the world
    content::CourseFile courses;
    platform::World world;
};

TEST_F(GamePlayWiring, EveryReferenceTheRaceFlowReadsIsThere) {
    EXPECT_EQ(testing_support::raceFlowReferenceFaults(gm(), content::kLevelCount),
              std::vector<std::string>{});
}

TEST_F(GamePlayWiring, TheRaceFlowsButtonsRunItsOperations) {
    EXPECT_EQ(testing_support::raceFlowButtonFaults(gm()), std::vector<std::string>{});
    // The view and restart buttons of the race screen.
    platform::GameObject* view = gm().ShapeGP->findDescendant("CameraButton");
    platform::GameObject* restart = gm().ShapeGP->findDescendant("RestartButton");
    ASSERT_TRUE(view && restart);
    EXPECT_EQ(testing_support::boundOperations(view),
              std::vector<std::string>{"OnCameraButtonChnageCameraPoint"});
    EXPECT_EQ(testing_support::boundOperations(restart), std::vector<std::string>{"OnPressResart"});
}

TEST_F(GamePlayWiring, TheSceneStartsOnTheRaceWithTheSavedLevelsCourse) {
    EXPECT_TRUE(gm().ShapeGP->activeInHierarchy());
    EXPECT_FALSE(gm().CashGP->activeSelf());
    for (size_t i = 0; i < gm().Levels.size(); ++i)
        EXPECT_EQ(gm().Levels[i]->activeSelf(), i == 0) << "level " << i;
    EXPECT_EQ(gm().PlayerCamera->target.get(), gm().CharacterTrans.get());
}

// A wiring fault is reported by name: the check is not blind.
TEST_F(GamePlayWiring, AMissingReferenceOrBindingIsNamed) {
    gm().WindParticle = nullptr;
    gm().Levels.pop_back();
    gm().NosButton->GetComponent<platform::Button>()->clearOnClick();
    EXPECT_EQ(testing_support::raceFlowReferenceFaults(gm(), content::kLevelCount),
              (std::vector<std::string>{"WindParticle is not set", "Levels holds 19 entries, not 20"}));
    EXPECT_EQ(testing_support::raceFlowButtonFaults(gm()),
              std::vector<std::string>{"NosButton runs nothing, not OnPressNos"});
}

}  // namespace
