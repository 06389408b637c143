// The cost of one analytics event on the frame thread: the name check, the id, and the commit
// of the durable queue (one SQLite WAL append). Measured on an empty queue and on one at its
// bound (10,000 waiting, so each push also drops the oldest), in a scratch folder under
// RACER_BENCH_DIR or the working directory. The counter "median_us" leaves out the rare push
// that also folds the journal into the main file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/sdk/AnalyticsSdk.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string scratchFile(const char* name) {
    const char* base = std::getenv("RACER_BENCH_DIR");
    fs::path root = base && *base ? fs::path(base) : fs::current_path();
    fs::create_directories(root);
    std::string tmpl = (root / "bench-analytics-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        std::perror("bench_analytics: mkdtemp");
        std::exit(1);
    }
    return (fs::path(tmpl) / name).string();
}

void logEvents(benchmark::State& state, bool full) {
    const std::string path = scratchFile(full ? "full-analytics.db" : "empty-analytics.db");
    {
        platform::World world;
        platform::AnalyticsSdk& sdk = platform::AnalyticsSdk::of(world);
        sdk.configure({.queuePath = path, .collectorUrl = "", .maxQueued = 10'000});
        if (full)
            for (int i = 0; i < 10'000; ++i)
                (void)sdk.logEvent("Start_Shape_Level_" + std::to_string(i % 20));
        std::vector<double> samples;
        int n = 0;
        for (auto _ : state) {
            auto t0 = Clock::now();
            platform::LogEventResult r = sdk.logEvent("Success_Cash_Level_" + std::to_string(n++ % 15));
            samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
            benchmark::DoNotOptimize(r);
        }
        auto mid = samples.begin() + static_cast<long>(samples.size() / 2);
        std::nth_element(samples.begin(), mid, samples.end());
        state.counters["median_us"] = samples.empty() ? 0 : *mid;
    }
    std::error_code ec;
    fs::remove_all(fs::path(path).parent_path(), ec);
}

void BM_LogEventEmptyQueue(benchmark::State& state) {
    logEvents(state, false);
}
void BM_LogEventFullQueue(benchmark::State& state) {
    logEvents(state, true);
}

BENCHMARK(BM_LogEventEmptyQueue)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LogEventFullQueue)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
