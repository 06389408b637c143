// The game in a real window on a private virtual display (Xvfb): it opens, plays, draws the
// course and takes a person's clicks and keys; without a display it says what to do instead.
// Tests that need Xvfb or xdotool skip with a message where they are not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "ads/AdmobAdsManager.h"
#include "app/window/ButtonShortcuts.h"
#include "app/window/GameView.h"
#include "app/window/OnScreenTest.h"
#include "app/window/RaceTrace.h"
#include "content/AdsSettings.h"
#include "content/CourseData.h"
#include "content/CourseDecor.h"
#include "content/PlayerAutopilot.h"
#include "game/CameraSmoothFollow.h"
#include "game/FormTable.h"
#include "game/GameManager.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/device/FakeDevice.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/FrameStats.h"
#include "platform/window/SceneRenderer.h"
#include "platform/window/VirtualDisplay.h"
#include "platform/window/WindowRunner.h"
#include "scenes/GamePlayScene.h"
#include "scenes/SplashScene.h"
#include "standings/NeddleTrigger.h"

using platform::Vec2;
using platform::window::VirtualDisplay;
using platform::window::WindowOptions;
using platform::window::WindowReport;

namespace {

namespace fs = std::filesystem;
using testing_window::readFile;
using testing_window::xdotool;

// The form whose body the player's racer shows.
std::string playerForm(const platform::World& world) {
    platform::GameObject* racer = world.findByName("Players");
    std::optional<game::Form> f = racer ? game::shownForm(*racer) : std::nullopt;
    return f ? game::formInfo(*f).name : "";
}

struct OnScreen : testing_window::OnScreenTest {
    WindowOptions race(platform::World& world, int level, bool autoplay) {
        scenes::GamePlayScene::registerWith(world, courses);
        WindowOptions o = testOptions();
        o.start = [this, level, autoplay](platform::World& w) {
            platform::PlayerPrefs::SetInt("CLevel", level);
            if (autoplay) {
                platform::GameObject& pilot = w.createObject("Autopilot");
                w.keepAlive(pilot);
                pilot.AddComponent<content::PlayerAutopilot>().courses = &courses;
            }
            w.loadScene(scenes::GamePlayScene::kName);
        };
        return o;
    }
};

TEST_F(OnScreen, FiveSecondsOfTheFirstLevelAreDrawnWithTheCoursesColours) {
    platform::World world;
    WindowOptions o = race(world, 0, true);
    o.quitAfter = 5;
    o.screenshot = dir + "/level0.png";
    o.screenshotAfter = 5;
    WindowReport r;
    ASSERT_EQ(platform::window::runWindow(world, o, &r), 0) << r.error;
    EXPECT_GE(r.frames, 299);
    EXPECT_GT(r.fps, 0);
    ASSERT_TRUE(r.screenshotWritten);
    ASSERT_TRUE(game::GameManager::Instance) << "the scene was not built";
    EXPECT_TRUE(game::GameManager::Instance->raceBegan());

    testing_window::Picture shot;
    ASSERT_TRUE(shot.load(*o.screenshot));
    EXPECT_EQ(shot.width, 540);
    EXPECT_EQ(shot.height, 960);
    EXPECT_GT(shot.distinctColours(), 300u) << "a blank or flat picture";
    // The road, lit from above, fills much of the lower half; the sky the top rows (the chase
    // camera looks down on the racer: the horizon lies about a tenth of the way down).
    platform::Color road = platform::window::SceneRenderer::lit(content::terrainColor("Road"), {0, 1, 0});
    EXPECT_GT(shot.share(road, 8, 480, 960), 0.2) << "no road in the lower half";
    const unsigned char* sky = shot.at(270, 8);
    EXPECT_GT(sky[2], sky[0] + 30) << "the sky is not blue";
    // The labels are drawn: the level number's white glyphs at the top.
    EXPECT_GT(shot.share({1, 1, 1, 1}, 12, 0, 80), 0.002);
}

// The window point a person would click to hit an object's rect: the middle of the part of
// it that lies on the canvas.
Vec2 clickPoint(const platform::GameObject& o, Vec2 window) {
    auto corners = o.GetComponent<platform::RectTransform>()->corners();
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (Vec2 c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    lo = {std::max(lo.x, 0.0f), std::max(lo.y, 0.0f)};
    hi = {std::min(hi.x, platform::Canvas::kReferenceSize.x),
          std::min(hi.y, platform::Canvas::kReferenceSize.y)};
    return platform::Canvas::canvasToWindow((lo + hi) * 0.5f, window);
}

TEST_F(OnScreen, APersonTapsPlayAndAFormButtonThenUsesTheKeys) {
    if (VirtualDisplay::findProgram("xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
    const std::string log = dir + "/debug.log";
    ASSERT_TRUE(platform::Log::addFileSink(log));  // as --log FILE does
    platform::World world;
    WindowOptions o = race(world, 2, false);  // level index 2 offers Helicopter, Car, Boat
    int step = 0;
    double stepSince = 0;
    std::string failure;
    app::window::RaceTrace trace;  // as the windowed game logs the race
    o.onFrame = [&](platform::World& w, const platform::window::FrameInfo& f) {
        trace.observe();
        const std::string win = "--window " + std::to_string(f.nativeWindow) + " ";
        auto next = [&] {
            ++step;
            stepSince = f.gameTime;
        };
        auto click = [&](const platform::GameObject& target) {
            Vec2 p = clickPoint(target, {540, 960});
            return xdotool("mousemove " + win + std::to_string(int(p.x)) + " " + std::to_string(int(p.y)) +
                           " click 1");
        };
        if (f.gameTime - stepSince > 6) {
            failure = "stuck at step " + std::to_string(step);
            return false;
        }
        auto* gm = game::GameManager::Instance.get();
        switch (step) {
            case 0:  // the scene is up: tap the play prompt
                if (f.frame >= 5 && w.findByName("TapPlay")) {
                    if (!click(*w.findByName("TapPlay"))) failure = "xdotool could not click";
                    next();
                }
                break;
            case 1:  // the cards have turned: click the first form button
                if (gm && gm->raceBegan()) {
                    auto forms = app::window::ButtonShortcuts::formButtons(w);
                    if (forms.empty() || !click(forms.front()->gameObject()))
                        failure = "no form button to click";
                    next();
                }
                break;
            case 2:
                if (playerForm(w) == "Helicopter") {
                    xdotool("key 2");
                    next();
                }
                break;
            case 3:
                if (playerForm(w) == "Car") {
                    xdotool("key c");
                    next();
                }
                break;
            case 4:
                return !(game::CameraSmoothFollow::_instance &&
                         game::CameraSmoothFollow::_instance->mMode == game::eCameraMode::CP1);
        }
        return failure.empty();
    };
    WindowReport r;
    ASSERT_EQ(platform::window::runWindow(world, o, &r), 0) << r.error;
    EXPECT_EQ(failure, "");
    EXPECT_EQ(step, 4);
    std::string lines = readFile(log);
    EXPECT_NE(lines.find("press: TapPlay: OnPressPlay"), std::string::npos) << lines;
    EXPECT_NE(lines.find("race: level 2 starts"), std::string::npos) << lines;
    EXPECT_NE(lines.find("race: the player's racer is a Helicopter"), std::string::npos) << lines;
    EXPECT_NE(lines.find("race: the player's racer is a Car"), std::string::npos) << lines;
    EXPECT_NE(lines.find("OnPressChangePlayer(Helicopter)"), std::string::npos) << lines;
    EXPECT_NE(lines.find("OnPressChangePlayer(Car)"), std::string::npos) << lines;
    EXPECT_NE(lines.find("press: CameraButton: OnCameraButtonChnageCameraPoint"), std::string::npos) << lines;
    EXPECT_TRUE(game::GameManager::Instance && game::GameManager::Instance->raceBegan());
    EXPECT_EQ(playerForm(world), "Car");
}

// A person watches the bonus needle swing after level 12 and clicks its claim button, then
// watches the rewarded video it opens to the end: the reward is the race bonus times the zone
// the needle stood on, added to the saved cash, and the game moves on. The race itself is
// autoplayed on a plain road, with the splash's ad manager and quick sandbox ads; the
// autopilot is told to leave the claim to the person.
TEST_F(OnScreen, APersonClaimsTheBonusNeedleAndTheCashIsSaved) {
    if (VirtualDisplay::findProgram("xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
    const std::string log = dir + "/debug.log";
    ASSERT_TRUE(platform::Log::addFileSink(log));
    courses = {};                                          // every level a plain road to the finish
    platform::Device::installNew<platform::FakeDevice>();  // online
    platform::Device::setProbeUrl("http://127.0.0.1:1/");
    ads::AdmobAdsManager::resetShared();
    struct Restore {
        ~Restore() {
            platform::Device::reset();
            ads::AdmobAdsManager::resetShared();
        }
    } restore;
    content::AdsSettings ads;
    ads.sdk.initLatency = 0.05f;
    for (auto& kind : ads.sdk.kinds) {
        kind.latency = 0.05f;
        kind.duration = std::min(kind.duration, 1.0f);
    }
    platform::World world;
    scenes::SplashScene::configureSdks(world, ads);
    WindowOptions o = race(world, 12, true);
    o.start = [&ads, start = o.start](platform::World& w) {
        scenes::SplashScene::buildAdsManager(w, ads);
        start(w);
    };
    double panelAt = -1, clickedAt = -1;
    float claimedOn = 0;
    std::string failure;
    o.onFrame = [&](platform::World& w, const platform::window::FrameInfo& f) {
        if (f.gameTime > 60) {
            failure = "no claim within a minute";
            return false;
        }
        if (auto* pilot = w.findObjectOfType<content::PlayerAutopilot>())
            pilot->claimAfterMin = pilot->claimAfterMax = 1e6f;
        auto* gm = game::GameManager::Instance.get();
        if (!gm) return true;
        if (clickedAt < 0) {
            if (!gm->MultiplierPanel || !gm->MultiplierPanel->activeInHierarchy()) return true;
            if (panelAt < 0) panelAt = f.gameTime;
            auto* needle = standings::NeddleTrigger::Instance.get();
            if (f.gameTime - panelAt < 1.2 || !needle || needle->Multiplier == 0) return true;
            claimedOn = needle->Multiplier;
            Vec2 p = clickPoint(*w.findByName("ClaimButton"), {540, 960});
            if (!xdotool("mousemove --window " + std::to_string(f.nativeWindow) + " " +
                         std::to_string(int(p.x)) + " " + std::to_string(int(p.y)) + " click 1"))
                failure = "xdotool could not click";
            clickedAt = f.gameTime;
            return failure.empty();
        }
        // Moved on to the hub once the count-up is over.
        return platform::PlayerPrefs::GetInt("CLevel") == 12 && f.gameTime - clickedAt < 10;
    };
    WindowReport r;
    ASSERT_EQ(platform::window::runWindow(world, o, &r), 0) << r.error;
    ASSERT_EQ(failure, "");
    ASSERT_GT(clickedAt, 0);
    EXPECT_EQ(platform::PlayerPrefs::GetInt("CLevel"), 13);
    // The needle stopped on the zone it stood on when the click arrived (a frame or two after
    // it was sent, so maybe the next zone).
    const float bonus = platform::PlayerPrefs::GetFloat("BonusCollected");
    ASSERT_TRUE(standings::NeddleTrigger::Instance);
    const float multiplier = standings::NeddleTrigger::Instance->Multiplier;
    EXPECT_GE(multiplier, 2);
    EXPECT_NEAR(multiplier, claimedOn, 1);
    EXPECT_EQ(bonus, 600 * multiplier);
    EXPECT_EQ(platform::PlayerPrefs::GetFloat("TotalBonusCollected"), 600 + bonus);
    std::string lines = readFile(log);
    EXPECT_NE(lines.find("press: ClaimButton: RewardPrefSet(1)"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("autopilot: claims"), std::string::npos) << "the person claimed, not the autopilot";
}

TEST_F(OnScreen, TheGameItselfRunsInItsWindowFromTheCommandLine) {
    const std::string out = dir + "/stdout.txt", shot = dir + "/shot.png";
    std::string cmd = std::string(RACER_BINARY) + " --save " + dir +
                      "/save.db --offline --level 0 --autoplay " + "--screenshot " + shot +
                      " --after 1 --quit-after 1.5 >" + out + " 2>&1";
    int status = std::system(cmd.c_str());
    std::string text = readFile(out);
    if (text.find("window is not built yet") != std::string::npos)
        GTEST_SKIP() << "racer's main() does not call app::window::playInWindow yet";
    EXPECT_EQ(WEXITSTATUS(status), 0) << text;
    EXPECT_NE(text.find("frames: "), std::string::npos) << text;
    EXPECT_NE(text.find("frame_ms_p99: "), std::string::npos) << text;
    testing_window::Picture p;
    EXPECT_TRUE(p.load(shot)) << text;
}

TEST(NoDisplay, TheWindowSaysHowToRunHeadlessAndExitsWithTwo) {
    std::map<std::string, std::string> saved;
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        if (const char* old = std::getenv(v)) saved[v] = old;
        unsetenv(v);
    }
    platform::World world;
    WindowReport r;
    testing::internal::CaptureStderr();
    int code = platform::window::runWindow(world, app::window::gameWindowOptions(), &r);
    std::string err = testing::internal::GetCapturedStderr();
    for (const auto& [k, v] : saved) setenv(k.c_str(), v.c_str(), 1);
    EXPECT_EQ(code, 2);
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
    EXPECT_NE(err.find("xvfb-run"), std::string::npos) << err;
    EXPECT_EQ(r.frames, 0);
}

TEST(FrameStats, PercentilesAndTheStatisticsLine) {
    platform::window::FrameStats s;
    EXPECT_EQ(s.percentile(50), 0);
    EXPECT_EQ(s.wallPercentile(99), 0);
    // Main-thread times 0.1 .. 10 ms; wall-clock times twice as long, in reverse order.
    for (int i = 1; i <= 100; ++i) s.record(i * 0.1, (101 - i) * 0.2);
    s.setWallSeconds(2);
    EXPECT_DOUBLE_EQ(s.percentile(50), 5.0);
    EXPECT_DOUBLE_EQ(s.percentile(99), 9.9);
    EXPECT_DOUBLE_EQ(s.percentile(100), 10.0);
    EXPECT_DOUBLE_EQ(s.wallPercentile(50), 10.0);
    EXPECT_DOUBLE_EQ(s.wallPercentile(99), 19.8);
    EXPECT_DOUBLE_EQ(s.fps(), 50);
    EXPECT_EQ(
        s.line(),
        "frames: 100 fps: 50.0 frame_ms_p50: 5.00 frame_ms_p99: 9.90 wall_ms_p50: 10.00 wall_ms_p99: 19.80");
}

}  // namespace
