// How long the game takes to start: from the moment the `racer` process is spawned to its
// first frame of the splash scene, headless (`--headless --frames 1`) and in the window on a
// private Xvfb display with Mesa's software renderer (`--quit-after 0`). Both print their
// line on standard output right after that first frame, before anything is torn down, so
// the time to that line is the time to the first frame. Each is the median of several runs
// on a save that exists already (as on every start but the very first); the first start,
// which creates the save (and waits for the disk to take it), is given for information.
//   startup_ms_headless          (goal ≤ 100)
//   startup_ms_window            (goal ≤ 300)
//   startup_first_ms_headless    the very first start, for information
// `bench_startup PROGRAM` times another build of the game (before and after a change).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/VirtualDisplay.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 9;

// Spawns the game with these arguments and returns the milliseconds until its first line
// starting with "frames:" arrives, or nothing when it exits without one or fails.
std::optional<double> timeToFirstFrame(const std::vector<std::string>& args) {
    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const Clock::time_point t0 = Clock::now();
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return std::nullopt;
    }
    std::optional<double> at;
    std::string pending;
    char buf[4096];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0) {
        pending.append(buf, static_cast<size_t>(n));
        if (!at && pending.find("frames:") != std::string::npos)
            at = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return at;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The median of kRuns starts (after one that makes the save), or -1 when a start failed.
double medianStart(const std::vector<std::string>& args) {
    if (!timeToFirstFrame(args)) return -1;
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        std::optional<double> t = timeToFirstFrame(args);
        if (!t) return -1;
        times.push_back(*t);
    }
    return median(times);
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const std::string racer = argc > 1 ? argv[1] : RACER_BINARY;
    const char* scratchDir = std::getenv("RACER_BENCH_DIR");
    const fs::path dir = fs::path(scratchDir ? scratchDir : fs::temp_directory_path().string()) / "startup";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string save = (dir / "save.db").string();
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    // The very first start, on no save at all.
    std::vector<double> first;
    for (int i = 0; i < 3; ++i) {
        const std::string fresh = (dir / ("first-" + std::to_string(i) + ".db")).string();
        std::optional<double> t = timeToFirstFrame({racer, "--headless", "--frames", "1", "--save", fresh});
        if (!t) {
            std::fprintf(stderr, "bench_startup: the headless first start failed\n");
            return 1;
        }
        first.push_back(*t);
    }
    const double headless = medianStart({racer, "--headless", "--frames", "1", "--save", save});
    if (headless < 0) {
        std::fprintf(stderr, "bench_startup: the headless start failed\n");
        return 1;
    }
    std::printf("startup_ms_headless: %.1f ms\n", headless);
    std::printf("startup_first_ms_headless: %.1f ms\n", median(first));
    std::fflush(stdout);

    platform::window::VirtualDisplay& display = platform::window::VirtualDisplay::shared();
    if (!display.running()) {
        std::fprintf(stderr, "bench_startup: no virtual display: %s\n", display.problem().c_str());
        return 1;
    }
    const double window = medianStart({racer, "--quit-after", "0", "--save", save});
    if (window < 0) {
        std::fprintf(stderr, "bench_startup: the window start failed\n");
        return 1;
    }
    std::printf("startup_ms_window: %.1f ms\n", window);
    fs::remove_all(dir);
    return 0;
}
