// The whole game headless, as `racer --headless --autoplay --levels 0-19` plays it: twenty
// races with every panel and the hub visits between them, on one core, at the fixed frame
// time. Printed one `name: value unit` line each:
//   sim_speedup       game seconds per wall-clock second, median of the runs (goal ≥ 3 000)
//   sim_frame_us_p50  the cost of one frame, hub frames included, over every run's frames
//   sim_frame_us_p99  (goal ≤ 50)
//   sim_frames        frames in one run, for information
//   rss_mb_headless   the process's peak resident memory after the runs (goal ≤ 32)
//   scene_load_ms     building the "GamePlay" scene (courses and the hub) from its data, as
//                     every reload does, median (goal ≤ 5)
// A frame's cost is the time from one frame's input pass to the next one's, so it covers the
// whole frame loop. The game's own per-level lines go to stdout too; bench/run keeps only the
// figure lines. `bench_game RUNS` plays RUNS games instead of three (one under callgrind).
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/AutoplayRun.h"
#include "content/CourseData.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/store/PlayerPrefs.h"
#include "scenes/GamePlayScene.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLoads = 20;

// Stamps the start of every frame's input pass.
class FrameTimer : public platform::WorldSystem {
  public:
    std::vector<double> frameMicros;
    void onInput(platform::World&) override {
        Clock::time_point now = Clock::now();
        if (started_) frameMicros.push_back(std::chrono::duration<double, std::micro>(now - last_).count());
        last_ = now;
        started_ = true;
    }

  private:
    Clock::time_point last_;
    bool started_ = false;
};

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[i];
}

struct Run {
    double speedup = 0;
    std::vector<double> frames;
    bool completed = false;
};

Run playWholeGame(const content::CourseFile& courses) {
    auto store = platform::Store::inMemory();
    platform::PlayerPrefs::install(store.get());
    Run out;
    {
        platform::World world;
        scenes::GamePlayScene::registerWith(world, courses);
        auto& timer = world.system<FrameTimer>();
        app::AutoplayPlan plan;
        plan.firstLevel = 0;
        plan.lastLevel = 19;
        Clock::time_point t0 = Clock::now();
        double start = world.time().time;
        app::AutoplayResult result = app::runAutoplay(world, courses, plan);
        double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        out.completed = result.completed;
        out.speedup = wall > 0 ? (world.time().time - start) / wall : 0;
        out.frames = std::move(timer.frameMicros);
    }
    platform::PlayerPrefs::install(nullptr);
    return out;
}

double sceneLoadMillis(const content::CourseFile& courses) {
    auto store = platform::Store::inMemory();
    platform::PlayerPrefs::install(store.get());
    std::vector<double> loads;
    {
        platform::World world;
        scenes::GamePlayScene::registerWith(world, courses);
        world.loadScene(scenes::GamePlayScene::kName);
        for (int i = 0; i < kLoads; ++i) {
            world.step(world.fixedFrameTime);
            Clock::time_point t0 = Clock::now();
            world.loadScene(scenes::GamePlayScene::kName);  // outside a frame: built at once
            loads.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
    }
    platform::PlayerPrefs::install(nullptr);
    return percentile(loads, 0.5);
}

}  // namespace

int main(int argc, char** argv) {
    platform::Log::setStderr(false);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    content::CourseLoad load = content::loadCourseFile(content::defaultCourseFile());
    if (!load.ok()) {
        std::fprintf(stderr, "bench_game: the course file has faults\n");
        return 1;
    }
    std::vector<double> speedups, frames;
    size_t framesPerRun = 0;
    for (int r = 0; r < runs; ++r) {
        Run run = playWholeGame(load.file);
        if (!run.completed) {
            std::fprintf(stderr, "bench_game: the autoplay did not finish every level\n");
            return 1;
        }
        speedups.push_back(run.speedup);
        framesPerRun = run.frames.size();
        frames.insert(frames.end(), run.frames.begin(), run.frames.end());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    double rssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
    double loadMs = sceneLoadMillis(load.file);

    std::fflush(stdout);
    std::printf("sim_speedup: %.0f x\n", percentile(speedups, 0.5));
    std::printf("sim_frame_us_p50: %.2f us\n", percentile(frames, 0.5));
    std::printf("sim_frame_us_p99: %.2f us\n", percentile(frames, 0.99));
    std::printf("sim_frames: %zu count\n", framesPerRun);
    std::printf("rss_mb_headless: %.1f MB\n", rssMb);
    std::printf("scene_load_ms: %.2f ms\n", loadMs);
    return 0;
}
