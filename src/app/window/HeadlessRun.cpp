/*
 * Steps the world at its fixed frame time until the given span of game time has passed, counted
 * from the world's clock at the call. Each step is timed by thread CPU time and by wall time, and
 * the statistics are printed as one line at the end.
 */
#include "app/window/HeadlessRun.h"

#include <chrono>
#include <cstdio>

#include "platform/window/FrameStats.h"

namespace app::window {

void runHeadlessFor(platform::World& world, double seconds) {
    using platform::window::FrameStats;
    FrameStats stats;
    const auto began = std::chrono::steady_clock::now();
    // The small allowance keeps rounding in the summed clock from costing an extra frame when it
    // ends a hair short.
    const double until = world.time().time + seconds - 1e-9;
    // At most as many frames as the time takes at the fixed frame time, should the clock stop.
    for (long limit = static_cast<long>(seconds / world.fixedFrameTime) + 2;
         limit > 0 && world.time().time < until; --limit) {
        const double cpuStart = FrameStats::threadCpuMs();
        const auto frameStart = std::chrono::steady_clock::now();
        world.step(world.fixedFrameTime);
        stats.record(
            FrameStats::threadCpuMs() - cpuStart,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count());
    }
    stats.setWallSeconds(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
    std::printf("%s\n", stats.line().c_str());
}

}  // namespace app::window
