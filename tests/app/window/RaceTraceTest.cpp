// The window's race trace counts the races played and moved on from as a headless run does,
// which is what ends a windowed `--levels A-B` run after B.
#include <gtest/gtest.h>

#include "app/window/RaceTrace.h"
#include "content/CourseData.h"
#include "content/PlayerAutopilot.h"
#include "game/GameManager.h"
#include "platform/store/PlayerPrefs.h"
#include "scenes/GamePlayScene.h"
#include "support/FreshSave.h"

namespace {

TEST(RaceTrace, CountsTheRacesMovedOnFromAsTheAutopilotRecordsThem) {
    testing_support::FreshSave save;
    content::CourseFile courses;
    for (int i = 0; i < 3; ++i)
        courses.levels.push_back({i, {{content::Terrain::Road, 10, 0}, {content::Terrain::Finish, 0, 0}}});
    platform::World world;
    scenes::GamePlayScene::registerWith(world, courses);
    platform::PlayerPrefs::SetInt("CLevel", 0);
    platform::GameObject& pilotObject = world.createObject("Autopilot");
    world.keepAlive(pilotObject);
    auto& pilot = pilotObject.AddComponent<content::PlayerAutopilot>();
    pilot.courses = &courses;
    world.loadScene(scenes::GamePlayScene::kName);

    app::window::RaceTrace trace;
    bool finishedSeen = false;
    for (int frame = 0; frame < 60 * 120 && pilot.races().size() < 2; ++frame) {
        world.runFrames(1);
        trace.observe();
        // A finished race counts only once the game has moved on from it.
        if (game::GameManager::Instance && game::GameManager::Instance->levelFinished()) finishedSeen = true;
        ASSERT_EQ(size_t(trace.racesMovedOn()), pilot.races().size()) << "frame " << frame;
    }
    EXPECT_TRUE(finishedSeen);
    EXPECT_EQ(trace.racesMovedOn(), 2);
}

}  // namespace
