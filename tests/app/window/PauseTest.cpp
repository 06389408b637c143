// Pausing in the window: the race's pause button pauses as P does; paused, the loop neither
// steps the game nor draws frames but sleeps in the event wait (measured: its processor time
// over a second of pause, with getrusage); a tap on the overlay's Music toggle turns the music
// off and saves it, and a tap elsewhere goes on.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>

#include "app/window/GameView.h"
#include "app/window/MusicSetting.h"
#include "app/window/OnScreenTest.h"
#include "content/CourseData.h"
#include "content/PlayerAutopilot.h"
#include "game/GameManager.h"
#include "game/SavedKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/UiPainter.h"
#include "platform/window/VirtualDisplay.h"
#include "platform/window/WindowRunner.h"
#include "scenes/GamePlayScene.h"

using platform::window::FrameInfo;
using platform::window::UiPainter;
using platform::window::VirtualDisplay;
using platform::window::WindowOptions;

namespace {

double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);  // every thread of the game: the GL driver's too
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// A left click at a canvas point, as SDL reports one (the window is 540 x 960).
void click(platform::Vec2 canvasPoint) {
    platform::Vec2 p = platform::Canvas::canvasToWindow(canvasPoint, {540, 960});
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = 0;
        e.button.x = int(p.x);
        e.button.y = int(p.y);
        SDL_PushEvent(&e);
    }
}

struct Paused : testing_window::OnScreenTest {};

TEST_F(Paused, ThePauseButtonStopsTheLoopsWorkAndTheMusicToggleIsSaved) {
    platform::World world;
    scenes::GamePlayScene::registerWith(world, courses);
    WindowOptions o = testOptions();
    o.start = [&](platform::World& w) {
        platform::GameObject& pilot = w.createObject("Autopilot");
        w.keepAlive(pilot);
        pilot.AddComponent<content::PlayerAutopilot>().courses = &courses;
        app::window::MusicSetting::start(w);
        w.loadScene(scenes::GamePlayScene::kName);
    };

    int step = 0;
    long framesAtPause = -1, framesWhilePaused = 0, pausedCalls = 0, framesAfter = 0;
    double gameAtPause = 0, wallAtPause = 0, cpuAtPause = 0, cpuShare = -1;
    bool gameTimeMoved = false;
    std::string failure;
    o.onFrame = [&](platform::World& w, const FrameInfo& f) {
        game::GameManager* gm = game::GameManager::Instance.get();
        switch (step) {
            case 0:  // racing: press the on-screen pause button
                if (gm && gm->raceBegan()) {
                    platform::GameObject* b = gm->ShapeGP->findDescendant("PauseButton");
                    if (!b)
                        failure = "no pause button";
                    else
                        w.system<platform::UiSystem>().queuePress(*b->GetComponent<platform::Button>());
                    ++step;
                }
                break;
            case 1:
                if (f.paused) {
                    framesAtPause = f.frame;
                    gameAtPause = f.gameTime;
                    wallAtPause = f.wallTime;
                    cpuAtPause = processCpuSeconds();
                    ++step;
                }
                break;
            case 2:  // a second of pause, untouched
                ++pausedCalls;
                framesWhilePaused = f.frame - framesAtPause;
                gameTimeMoved = gameTimeMoved || f.gameTime != gameAtPause;
                if (f.wallTime - wallAtPause >= 1.0) {
                    cpuShare = (processCpuSeconds() - cpuAtPause) / (f.wallTime - wallAtPause);
                    click(UiPainter::pauseToggleCentre(0));  // Music: off
                    ++step;
                }
                break;
            case 3:
                if (!f.paused) failure = "the toggle's tap went on with the game";
                if (platform::PlayerPrefs::GetInt(game::keys::kMusicOff) == 1) {
                    click({540, 300});  // anywhere else: go on
                    ++step;
                }
                break;
            case 4:
                if (!f.paused && ++framesAfter > 10) return false;
                break;
        }
        if (f.wallTime > 60) failure = "stuck at step " + std::to_string(step);
        return failure.empty();
    };
    platform::window::WindowReport r;
    ASSERT_EQ(platform::window::runWindow(world, o, &r), 0) << r.error;
    EXPECT_EQ(failure, "");
    EXPECT_EQ(step, 4);
    EXPECT_EQ(framesWhilePaused, 0) << "frames drawn while paused";
    EXPECT_FALSE(gameTimeMoved);
    // The loop slept: a look every 100 ms or so, not hundreds of frames a second.
    EXPECT_GT(pausedCalls, 3);
    EXPECT_LT(pausedCalls, 30);
    testing::Test::RecordProperty("paused_cpu_share", std::to_string(cpuShare));
    std::printf("paused: %.2f %% of a core over a second\n", 100 * cpuShare);
    EXPECT_EQ(platform::PlayerPrefs::GetInt(game::keys::kMusicOff), 1);
    platform::GameObject* music = world.findByName(app::window::MusicSetting::kObject);
    ASSERT_TRUE(music);
    EXPECT_FALSE(music->GetComponent<platform::AudioSource>()->isPlaying()) << "the music goes off at once";
}

}  // namespace
