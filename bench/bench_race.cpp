// How much faster than real time one race simulates headless (goal: at least 1,000 times, on
// one core): level 0 played from the play press to the finish by the autopilot.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "content/CourseData.h"
#include "content/PlayerAutopilot.h"
#include "game/GameManager.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "scenes/GamePlayScene.h"

namespace {

void BM_RaceLevel0(benchmark::State& state) {
    platform::Log::setStderr(false);
    content::CourseLoad load = content::loadCourseFile(content::defaultCourseFile());
    if (!load.ok()) {
        state.SkipWithError("course file has faults");
        return;
    }
    double gameSeconds = 0, wallSeconds = 0;
    // Each iteration gets its own in-memory store and world, so no saved progress carries over
    // from one race to the next.
    for (auto _ : state) {
        auto store = platform::Store::inMemory();
        platform::PlayerPrefs::install(store.get());
        platform::World world;
        scenes::GamePlayScene::registerWith(world, load.file);
        platform::GameObject& pilotObject = world.createObject("Autopilot");
        // The pilot is created before the scene is loaded, so it has to be kept through that load.
        world.keepAlive(pilotObject);
        auto& pilot = pilotObject.AddComponent<content::PlayerAutopilot>();
        pilot.courses = &load.file;
        // Wall time starts before the scene load and game time after it, so building the scene
        // lowers the speedup.
        auto t0 = std::chrono::steady_clock::now();
        world.loadScene(scenes::GamePlayScene::kName);
        double start = world.time().time;
        // Caps the race at 36,000 steps, ten minutes at 60 frames a second, so one that never
        // finishes cannot hang the benchmark.
        for (int i = 0; i < 60 * 600; ++i) {
            world.step(world.fixedFrameTime);
            auto race = pilot.currentRace();
            if (race && race->finished) break;
        }
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        gameSeconds += world.time().time - start;
        platform::PlayerPrefs::install(nullptr);
    }
    // A ratio of sums over the iterations: 90 game seconds in 0.09 wall seconds gives 1,000.
    state.counters["speedup"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    state.counters["game_seconds"] = gameSeconds / static_cast<double>(state.iterations());
}
// The reported milliseconds also include the store and world setup, which the speedup leaves out.
BENCHMARK(BM_RaceLevel0)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
