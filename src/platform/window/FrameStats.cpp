/*
 * Turns the recorded frame times into a rate and percentiles, and joins them in one printable
 * line.
 */
#include "platform/window/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace platform::window {

// Stays 0 until setWallSeconds() has given a positive duration.
double FrameStats::fps() const {
    return wallSeconds_ > 0 ? static_cast<double>(samples_.size()) / wallSeconds_ : 0;
}

// Sorts its own copy, so the recorded order is kept. For five samples and p = 50 the rank is
// ceil(2.5) = 3, so index 2, the middle one; p = 0 gives the smallest.
double FrameStats::percentileOf(std::vector<double> sorted, double p) {
    if (sorted.empty()) return 0;
    std::sort(sorted.begin(), sorted.end());
    double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(sorted.size()));
    size_t index = rank < 1 ? 0 : static_cast<size_t>(rank) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
}

double FrameStats::percentile(double p) const {
    return percentileOf(samples_, p);
}

double FrameStats::wallPercentile(double p) const {
    return percentileOf(wall_, p);
}

std::string FrameStats::line() const {
    char buf[200];
    std::snprintf(
        buf, sizeof buf,
        "frames: %ld fps: %.1f frame_ms_p50: %.2f frame_ms_p99: %.2f wall_ms_p50: %.2f wall_ms_p99: %.2f",
        frames(), fps(), percentile(50), percentile(99), wallPercentile(50), wallPercentile(99));
    return buf;
}

// The count is per thread, so a span is the difference of two calls made on the same thread.
double FrameStats::threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace platform::window
