// The cash hub in a real window on a private virtual display: the town is drawn with its
// buildings, plots, pads and signs, and a person drags the joystick to walk the character
// into the collect area. Tests skip with a message where Xvfb or xdotool is missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/window/GameView.h"
#include "app/window/OnScreenTest.h"
#include "content/CourseData.h"
#include "content/HubAutopilot.h"
#include "content/HubData.h"
#include "game/GameManager.h"
#include "hub/SGameManager.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "platform/window/VirtualDisplay.h"
#include "platform/window/WindowRunner.h"
#include "scenes/GamePlayScene.h"

using platform::Vec2;
using platform::window::VirtualDisplay;
using platform::window::WindowOptions;
using platform::window::WindowReport;

namespace {

namespace fs = std::filesystem;
using testing_window::readFile;
using testing_window::xdotool;

// A private display, a save in memory, the courses and the shipped hub; the game enters the
// hub after level index 2 as the result panel's "Next" would.
struct HubOnScreen : testing_window::OnScreenTest {
    void TearDown() override {
        game::GameManager::RunClick = false;
        OnScreenTest::TearDown();
    }
    // The window's options: the hub is shown a few frames after the scene is up.
    WindowOptions hub(platform::World& world, bool autoplay) {
        scenes::GamePlayScene::registerWith(world, courses);
        WindowOptions o = testOptions();
        o.start = [autoplay](platform::World& w) {
            platform::PlayerPrefs::SetInt("CLevel", 2);
            if (autoplay) {
                platform::GameObject& pilot = w.createObject("Autopilot");
                w.keepAlive(pilot);
                pilot.AddComponent<content::HubAutopilot>().hub = &content::shippedHub();
            }
            w.loadScene(scenes::GamePlayScene::kName);
        };
        return o;
    }
    static void enterHubAt(long frame, const platform::window::FrameInfo& f) {
        if (f.frame == frame && game::GameManager::Instance) game::GameManager::Instance->OnPressNext();
    }
    // Where a reviewer wants the pictures: RACER_SHOTS_DIR keeps them.
    void keep(const std::string& shot, const std::string& name) {
        if (const char* to = std::getenv("RACER_SHOTS_DIR"))
            fs::copy_file(shot, fs::path(to) / name, fs::copy_options::overwrite_existing);
    }
};

TEST_F(HubOnScreen, TheTownIsDrawnWithItsPadsBuildingsAndCash) {
    platform::PlayerPrefs::SetFloat("TotalBonusCollected", 600);
    platform::PlayerPrefs::SetInt("DropUnlock", 2);
    platform::World world;
    WindowOptions o = hub(world, false);
    o.onFrame = [](platform::World&, const platform::window::FrameInfo& f) {
        enterHubAt(3, f);
        return true;
    };
    o.screenshot = dir + "/hub.png";
    o.screenshotAfter = 1.5;
    o.quitAfter = 1.5;
    WindowReport r;
    ASSERT_EQ(platform::window::runWindow(world, o, &r), 0) << r.error;
    ASSERT_TRUE(r.screenshotWritten);
    keep(*o.screenshot, "hub-window.png");
    testing_window::Picture shot;
    ASSERT_TRUE(shot.load(*o.screenshot));
    EXPECT_GT(shot.share(150, 150, 153, 30), 0.1) << "the street";
    EXPECT_GT(shot.share(250, 217, 64, 40), 0.01) << "the collect area's yellow pad";
    EXPECT_GT(shot.share(76, 166, 76, 40), 0.0005) << "the pile's green bills";
}

// A person drags the joystick from the middle of the lower screen towards the lower left,
// holds it until the character stands in the collect area, and lets go; the debug log then
// shows the character walking in and picking the bills up.
TEST_F(HubOnScreen, APersonDragsTheJoystickIntoTheCollectArea) {
    if (VirtualDisplay::findProgram("xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
    const std::string log = dir + "/debug.log";
    ASSERT_TRUE(platform::Log::addFileSink(log));
    platform::PlayerPrefs::SetFloat("TotalBonusCollected", 300);
    platform::World world;
    WindowOptions o = hub(world, false);
    int step = 0;
    double since = 0;
    std::string failure;
    platform::Vec3 start{};
    o.onFrame = [&](platform::World& w, const platform::window::FrameInfo& f) {
        enterHubAt(3, f);
        const std::string win = "--window " + std::to_string(f.nativeWindow) + " ";
        auto move = [&](Vec2 p) {
            return xdotool("mousemove " + win + std::to_string(int(p.x)) + " " + std::to_string(int(p.y)));
        };
        hub::SGameManager* manager = hub::SGameManager::instance;
        if (f.gameTime - since > 8) {
            failure = "stuck at step " + std::to_string(step);
            return false;
        }
        platform::GameObject* area = w.findWithTag("CollectArea");
        switch (step) {
            case 0:  // the hub is up: put a finger down on the lower screen
                if (f.frame >= 10 && manager && manager->Player && area) {
                    start = manager->Player->transform().position();
                    if (!move({270, 700}) || !xdotool("mousedown 1")) failure = "xdotool could not press";
                    ++step;
                    since = f.gameTime;
                }
                break;
            case 1:  // drag towards the collect area, down and to the left, in a few moves
                for (int i = 1; i <= 4; ++i) move({270.0f - 15.0f * float(i), 700.0f + 15.0f * float(i)});
                ++step;
                break;
            case 2: {  // hold until the character is inside the collect area, then let go
                platform::Vec3 at = manager->Player->transform().position();
                platform::Vec3 c = area->transform().position();
                if (std::abs(at.x - c.x) < 1.2f && std::abs(at.z - c.z) < 1.2f) {
                    xdotool("mouseup 1");
                    ++step;
                    since = f.gameTime;
                }
                break;
            }
            case 3:  // stand and collect
                if (platform::PlayerPrefs::GetFloat("TotalBonusCollected") <= 0) return false;
                break;
        }
        return failure.empty();
    };
    WindowReport r;
    ASSERT_EQ(platform::window::runWindow(world, o, &r), 0) << r.error;
    EXPECT_EQ(failure, "");
    EXPECT_EQ(step, 3);
    std::string lines = readFile(log);
    EXPECT_NE(lines.find("hub: open at drop area 0 of society 0"), std::string::npos) << lines;
    EXPECT_NE(lines.find("hub: the character steps into CollectArea"), std::string::npos) << lines;
    EXPECT_NE(lines.find("hub: picked up a bill, 250 waiting, 50 in hand"), std::string::npos) << lines;
    EXPECT_NE(lines.find("hub: picked up a bill, 0 waiting, 300 in hand"), std::string::npos) << lines;
    EXPECT_FLOAT_EQ(platform::PlayerPrefs::GetFloat("CollectedCash"), 300);
}

}  // namespace
