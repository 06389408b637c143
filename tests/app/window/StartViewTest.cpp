// What the player sees when a race starts: the chase camera, in the window's portrait view,
// has all four racers on screen, on every level, both on the tap-to-play screen and when the
// run begins. The racers' bodies are projected through the camera as the renderer does.
#include <gtest/gtest.h>

#include "app/window/GameView.h"
#include "content/CourseData.h"
#include "game/CameraSmoothFollow.h"
#include "game/FormTable.h"
#include "game/GameManager.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/window/Mat4.h"
#include "platform/window/SceneCollector.h"
#include "scenes/GamePlayScene.h"
#include "scenes/RacerAssembly.h"
#include "support/FreshSave.h"

namespace {

using platform::GameObject;
using platform::Vec3;
using platform::window::Mat4;

constexpr float kPortrait = 540.0f / 960.0f;
// The left edge of the screen holds the race's progress meter (up to 60 of 540 pixels), so a
// racer must stay right of it.
constexpr float kLeftmost = -1.0f + 2.0f * 60.0f / 540.0f;

struct ScreenBox {
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    bool behind = false;  // a corner behind the camera
};

// Where the shown body's box lands on the screen, in normalised device coordinates (-1..1).
ScreenBox onScreen(const GameObject& racer, const Mat4& viewProjection) {
    ScreenBox s;
    const Vec3 centre = game::shownBodyPosition(racer);
    const Vec3 half = scenes::RacerAssembly::kBodyBox * 0.5f;
    for (int corner = 0; corner < 8; ++corner) {
        Vec3 p = centre + Vec3{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                               corner & 4 ? half.z : -half.z};
        std::array<float, 4> clip = viewProjection.transformClip(p);
        if (clip[3] <= 0) {
            s.behind = true;
            continue;
        }
        s.left = std::min(s.left, clip[0] / clip[3]);
        s.right = std::max(s.right, clip[0] / clip[3]);
        s.bottom = std::min(s.bottom, clip[1] / clip[3]);
        s.top = std::max(s.top, clip[1] / clip[3]);
    }
    return s;
}

class StartView : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        content::CourseLoad load = content::loadCourseFile(content::defaultCourseFile());
        ASSERT_TRUE(load.ok());
        courses = load.file;
    }

    // Every racer's box on the screen as the camera stands now (only the player's with
    // `playerOnly`).
    void expectAllFourOnScreen(platform::World& world, const std::string& when, bool playerOnly = false) {
        platform::window::SceneCollector collector;  // as the game's window draws the scene
        collector.shadowModels = options.shadowModels;
        collector.effectModel = options.effectModel;
        collector.aspect = kPortrait;
        platform::window::SceneFrame frame;
        collector.collect(world, frame);
        ASSERT_TRUE(frame.camera.fromScene);
        const auto& cam = frame.camera;
        const Mat4 vp = Mat4::perspective(cam.fieldOfView, kPortrait, cam.nearClip, cam.farClip) *
                        Mat4::view(cam.position, cam.rotation);
        game::GameManager* gm = game::GameManager::Instance.get();
        for (const GameObject* racer :
             {gm->MainPlayer.get(), gm->Shape1.get(), gm->Shape2.get(), gm->Shape3.get()}) {
            if (playerOnly && racer != gm->MainPlayer.get()) continue;
            ScreenBox s = onScreen(*racer, vp);
            SCOPED_TRACE(when + ", " + racer->name);
            EXPECT_FALSE(s.behind);
            EXPECT_GE(s.left, kLeftmost);
            EXPECT_LE(s.right, 1.0f);
            EXPECT_GE(s.bottom, -1.0f);
            EXPECT_LE(s.top, 1.0f);
        }
    }

    testing_support::FreshSave save;
    content::CourseFile courses;
    platform::window::WindowOptions options = app::window::gameWindowOptions();  // defines the models
};

TEST_P(StartView, AllFourRacersAreOnScreen) {
    platform::PlayerPrefs::SetInt("CLevel", GetParam());
    platform::World world;
    scenes::GamePlayScene::registerWith(world, courses);
    world.loadScene(scenes::GamePlayScene::kName);
    world.runFrames(2);
    game::GameManager* gm = game::GameManager::Instance.get();
    ASSERT_NE(gm, nullptr);
    expectAllFourOnScreen(world, "tap to play");
    gm->OnPressPlay();
    while (!gm->raceBegan()) world.runFrames(1);
    expectAllFourOnScreen(world, "the run begins");
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, StartView, ::testing::Range(0, content::kLevelCount));

// Each of the camera-view button's views, and the chase view it starts in, shows the player's
// racer whatever form it has taken: the runner, a road form and a flying form (whose camera
// point sits higher).
class ViewModes : public StartView {};

TEST_P(ViewModes, EachViewShowsThePlayersRacerInEveryOfferedForm) {
    platform::PlayerPrefs::SetInt("CLevel", GetParam());
    platform::World world;
    scenes::GamePlayScene::registerWith(world, courses);
    world.loadScene(scenes::GamePlayScene::kName);
    world.runFrames(2);
    game::GameManager* gm = game::GameManager::Instance.get();
    ASSERT_NE(gm, nullptr);
    gm->OnPressPlay();
    while (!gm->raceBegan()) world.runFrames(1);
    const char* views[4] = {"the chase view", "the close view", "the high view", "the chase view again"};
    for (int view = 0; view < 4; ++view) {
        if (view > 0) gm->PlayerCamera->OnCameraButtonChnageCameraPoint();
        for (const char* form : {"Character", "Car", "Helicopter", "Glider"}) {
            gm->OnPressChangePlayer(form);
            world.runFrames(90);  // the camera settles
            expectAllFourOnScreen(world, std::string(views[view]) + ", as the " + form, true);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SomeLevels, ViewModes, ::testing::Values(0, 3));

}  // namespace
