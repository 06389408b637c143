// The game in its window at 540 x 960 on a private Xvfb display with Mesa's software
// renderer: an autoplayed stretch of level 0, drawn as fast as it can be (no vsync), with
// game time following the wall clock as in play. Figures: frames per second, and the main
// thread's own time per frame (median and 99th percentile; the renderer's worker threads
// are not counted). Goals: at least 60 fps, at most 4 ms median.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/window/GameView.h"
#include "content/CourseData.h"
#include "content/PlayerAutopilot.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/Store.h"
#include "platform/window/VirtualDisplay.h"
#include "platform/window/WindowRunner.h"
#include "scenes/GamePlayScene.h"

namespace {

void BM_WindowRace(benchmark::State& state) {
    platform::window::VirtualDisplay& display = platform::window::VirtualDisplay::shared();
    if (!display.running()) {
        state.SkipWithError(display.problem().c_str());
        return;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::Log::setStderr(false);
    content::CourseLoad load = content::loadCourseFile(content::defaultCourseFile());
    if (!load.ok()) {
        state.SkipWithError("the course file has faults");
        return;
    }
    platform::window::WindowReport report;
    for (auto _ : state) {
        std::unique_ptr<platform::Store> store = platform::Store::inMemory();
        platform::PlayerPrefs::install(store.get());
        platform::World world;
        scenes::GamePlayScene::registerWith(world, load.file);
        platform::window::WindowOptions o = app::window::gameWindowOptions();
        o.window.vsync = false;
        o.printStats = false;
        o.quitAfter = 10;  // game seconds: the start sequence and the first stretch of racing
        o.start = [&load](platform::World& w) {
            platform::PlayerPrefs::SetInt("CLevel", 0);
            platform::GameObject& pilot = w.createObject("Autopilot");
            w.keepAlive(pilot);
            pilot.AddComponent<content::PlayerAutopilot>().courses = &load.file;
            w.loadScene(scenes::GamePlayScene::kName);
        };
        if (platform::window::runWindow(world, o, &report) != 0) {
            state.SkipWithError(report.error.empty() ? "the window run failed" : report.error.c_str());
            break;
        }
        platform::PlayerPrefs::install(nullptr);
    }
    state.counters["fps"] = report.fps;
    state.counters["frame_ms"] = report.frameMsP50;
    state.counters["frame_ms_p99"] = report.frameMsP99;
    state.counters["frames"] = static_cast<double>(report.frames);
    platform::Log::setStderr(true);
}

BENCHMARK(BM_WindowRace)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
