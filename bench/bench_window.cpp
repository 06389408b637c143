// The game in its window on a private Xvfb display with Mesa's software renderer, drawn as
// fast as it can be (no vsync), each frame stepping the game by 1/60 s so every run shows the
// same race however fast it draws. The autopilot plays; frames are sorted by what is on the
// screen: the race (all four racers on the course, the in-race buttons up) and the cash hub.
// Per screen: frames per second (frames over their summed wall-clock time), the main thread's
// own time per frame (the game step, gathering and submitting the drawing; median and 99th
// percentile) and the wall-clock time per frame with its swap (median and 99th percentile).
//
//   window_fps, window_frame_ms, window_frame_ms_p99
//        the race at 540 x 960, the window's own size (goals: ≥ 60 fps, main thread ≤ 4 ms)
//   window_fps_1080, window_frame_ms_1080, window_wall_ms_p99_1080 (and _p50)
//        the race at 1080 x 1920, a phone's resolution (goals: ≥ 60 fps, main thread median
//        ≤ 4 ms, wall-clock p99 ≤ 12 ms)
//   window_hub_fps_1080, window_hub_frame_ms_1080, window_hub_wall_ms_p99_1080 (and _p50)
//        the cash hub at 1080 x 1920, the screen with the most objects (same goals)
//   rss_mb_window
//        the peak resident memory of a process that plays the whole game (levels 0-19, every
//        panel and hub visit) in the window at 540 x 960 (goal ≤ 160); that run steps by
//        0.1 s a frame (the longest frame the game takes) to be done in a couple of minutes
//
// `bench_window race|hub|game` runs only that part; `race1080` and `hub1080` only the race or
// the hub at 1080 x 1920 (for profiling).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/window/GameView.h"
#include "content/CourseData.h"
#include "content/HubAutopilot.h"
#include "content/HubData.h"
#include "content/PlayerAutopilot.h"
#include "game/GameManager.h"
#include "game/SavedKeys.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/Store.h"
#include "platform/window/FrameStats.h"
#include "platform/window/VirtualDisplay.h"
#include "platform/window/WindowRunner.h"
#include "scenes/GamePlayScene.h"

namespace {

using platform::window::FrameStats;

struct Samples {
    std::vector<double> main, wall;
    double fps() const {
        double ms = 0;
        for (double w : wall) ms += w;
        return ms > 0 ? static_cast<double>(wall.size()) * 1000.0 / ms : 0;
    }
};

struct Screens {
    Samples race, hub;
};

bool shown(const game::ObjectRef& o) {
    return o && o->activeInHierarchy();
}

struct Run {
    int width = 540;
    int height = 960;
    int level = 0;
    double quitAfter = 60;  // game seconds at most
    float frameTime = 1.0f / 60;
    bool untilHubLeft = false;  // end once the first hub visit is over
    int races = 0;              // end once the autopilot has finished this many races (0: no)
};

// Plays from `run.level` in a window and sorts its frames by screen. False when the window
// could not run.
bool play(const Run& run, const content::CourseFile& courses, const content::HubFile& hub, Screens& out) {
    std::unique_ptr<platform::Store> store = platform::Store::inMemory();
    platform::PlayerPrefs::install(store.get());
    bool ok = true;
    {
        platform::World world;
        scenes::GamePlayScene::registerWith(world, courses, hub);
        platform::window::WindowOptions o = app::window::gameWindowOptions();
        o.window.width = run.width;
        o.window.height = run.height;
        o.window.vsync = false;
        o.printStats = false;
        o.audio = false;
        o.fixedFrameTime = run.frameTime;
        o.quitAfter = run.quitAfter;
        content::PlayerAutopilot* pilot = nullptr;
        o.start = [&](platform::World& w) {
            platform::PlayerPrefs::SetInt(game::keys::kCLevel, run.level);
            platform::GameObject& p = w.createObject("Autopilot");
            w.keepAlive(p);
            pilot = &p.AddComponent<content::PlayerAutopilot>();
            pilot->courses = &courses;
            p.AddComponent<content::HubAutopilot>().hub = &hub;
            w.loadScene(scenes::GamePlayScene::kName);
        };
        bool sawHub = false;
        o.onFrame = [&](platform::World&, const platform::window::FrameInfo& f) {
            game::GameManager* gm = game::GameManager::Instance;
            if (!gm) return true;
            const bool inHub = shown(gm->CashGP) && !shown(gm->ShapeGP);
            const bool racing = shown(gm->ShapeGP) && shown(gm->WorkingButtons);
            Samples* s = inHub ? &out.hub : racing ? &out.race : nullptr;
            if (s) {
                s->main.push_back(f.mainThreadMs);
                s->wall.push_back(f.frameWallMs);
            }
            if (run.untilHubLeft && sawHub && !inHub) return false;
            sawHub = sawHub || inHub;
            if (run.races > 0 && pilot && static_cast<int>(pilot->races().size()) >= run.races) return false;
            return true;
        };
        platform::window::WindowReport report;
        if (platform::window::runWindow(world, o, &report) != 0) {
            std::fprintf(stderr, "bench_window: %s\n",
                         report.error.empty() ? "the window run failed" : report.error.c_str());
            ok = false;
        }
    }
    platform::PlayerPrefs::install(nullptr);
    return ok;
}

void printScreen(const std::string& prefix, const std::string& suffix, const Samples& s, bool wall) {
    std::printf("%sfps%s: %.1f fps\n", prefix.c_str(), suffix.c_str(), s.fps());
    std::printf("%sframe_ms%s: %.2f ms\n", prefix.c_str(), suffix.c_str(),
                FrameStats::percentileOf(s.main, 50));
    if (!wall) {
        std::printf("%sframe_ms_p99%s: %.2f ms\n", prefix.c_str(), suffix.c_str(),
                    FrameStats::percentileOf(s.main, 99));
        return;
    }
    std::printf("%sframe_ms_p99%s: %.2f ms\n", prefix.c_str(), suffix.c_str(),
                FrameStats::percentileOf(s.main, 99));
    std::printf("%swall_ms_p50%s: %.2f ms\n", prefix.c_str(), suffix.c_str(),
                FrameStats::percentileOf(s.wall, 50));
    std::printf("%swall_ms_p99%s: %.2f ms\n", prefix.c_str(), suffix.c_str(),
                FrameStats::percentileOf(s.wall, 99));
}

// The whole game in a child process of its own, so its peak memory is its own: MB, or -1.
double wholeGameRssMb(const content::CourseFile& courses, const content::HubFile& hub) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        Screens screens;
        Run run{.width = 540, .height = 960, .level = 0, .quitAfter = 3000, .frameTime = 0.1f, .races = 20};
        double mb = -1;
        if (play(run, courses, hub, screens)) {
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            mb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
        }
        ssize_t written = write(fds[1], &mb, sizeof mb);
        _exit(written == sizeof mb ? 0 : 1);
    }
    close(fds[1]);
    double mb = -1;
    if (pid < 0 || read(fds[0], &mb, sizeof mb) != sizeof mb) mb = -1;
    close(fds[0]);
    if (pid > 0) waitpid(pid, nullptr, 0);
    return mb;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string only = argc > 1 ? argv[1] : "";
    platform::Log::setStderr(false);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    content::CourseLoad courses = content::loadCourseFile(content::defaultCourseFile());
    content::HubLoad hub = content::loadHubFile(content::defaultHubFile());
    if (!courses.ok() || !hub.ok()) {
        std::fprintf(stderr, "bench_window: the course or hub file has faults\n");
        return 1;
    }
    // The whole game first: the child must be forked before this process opens a display.
    double rss = 0;
    if (only.empty() || only == "game") {
        platform::window::VirtualDisplay display;
        if (!display.start(1280, 1024)) {
            std::fprintf(stderr, "bench_window: no virtual display: %s\n", display.problem().c_str());
            return 1;
        }
        rss = wholeGameRssMb(courses.file, hub.file);
        if (rss < 0) {
            std::fprintf(stderr, "bench_window: the whole game in the window failed\n");
            return 1;
        }
    }
    // One display big enough for a 1080 x 1920 window, for the rest of the process.
    platform::window::VirtualDisplay display;
    if (!display.start(1200, 2000)) {
        std::fprintf(stderr, "bench_window: no virtual display: %s\n", display.problem().c_str());
        return 1;
    }
    if (only == "race1080" || only == "hub1080") {
        const bool inHub = only == "hub1080";
        Screens big;
        if (!play({.width = 1080,
                   .height = 1920,
                   .level = 2,
                   .quitAfter = inHub ? 120.0 : 25.0,
                   .untilHubLeft = true},
                  courses.file, hub.file, big))
            return 1;
        printScreen(inHub ? "window_hub_" : "window_", "_1080", inHub ? big.hub : big.race, true);
        return 0;
    }
    if (only.empty() || only == "race") {
        Screens small;
        if (!play({.width = 540, .height = 960, .level = 0, .quitAfter = 30}, courses.file, hub.file, small))
            return 1;
        printScreen("window_", "", small.race, false);
    }
    if (only.empty() || only == "race" || only == "hub") {
        // Level 2's race, then the hub visit after it.
        Screens big;
        if (!play({.width = 1080, .height = 1920, .level = 2, .quitAfter = 120, .untilHubLeft = true},
                  courses.file, hub.file, big))
            return 1;
        if (only != "hub") printScreen("window_", "_1080", big.race, true);
        if (only != "race") printScreen("window_hub_", "_1080", big.hub, true);
    }
    if (only.empty() || only == "game") std::printf("rss_mb_window: %.1f MB\n", rss);
    return 0;
}
