// Load on the analytics queue: a week of play's events (a million by default) logged while
// the collector is down (it answers 503), then the collector comes up and the queue drains.
//
//   analytics_load [--events N]
//
// Prints the figures and checks them (exit 1 when one fails): the queue file and its journal
// stay within a bound however many events pass through; the oldest events are dropped, and
// the log lines that count them add up to the events that did not fit; once the collector
// is up every event still queued arrives exactly once (the newest ones, none twice, none that
// was dropped); and the memory of the process stays flat while the events pour in.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <thread>

#include "platform/core/FrameThread.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/device/FakeDevice.h"
#include "platform/device/LoopbackServer.h"
#include "platform/device/WebRequest.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/OtlpLogs.h"

// AddressSanitizer keeps freed memory in quarantine, so its process does not stay flat: GCC
// and clang say that it is on in their own ways.
#if defined(__SANITIZE_ADDRESS__)
#define RACER_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RACER_UNDER_ASAN 1
#endif
#endif
#ifndef RACER_UNDER_ASAN
#define RACER_UNDER_ASAN 0
#endif

namespace {

namespace fs = std::filesystem;
using testing_device::LoopbackServer;
constexpr const char* kPath = "/v1/logs";

long rssKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

long long diskBytes(const std::string& path) {
    long long total = 0;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        struct stat st {};
        if (stat((path + suffix).c_str(), &st) == 0) total += st.st_size;
    }
    return total;
}

int arg(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == name) return std::atoi(argv[i + 1]);
    return fallback;
}

// The game's event names, with their level or drop-area suffixes.
std::string eventName(long i) {
    static const char* kNames[] = {"Start_Shape_Level_", "Success_Shape_Level_", "Next_Shape_Level_",
                                   "Start_Cash_Level_",  "Success_Cash_Level_",  "Next_Cash_Level_"};
    return kNames[i % 6] + std::to_string((i / 6) % 20);
}

}  // namespace

int main(int argc, char** argv) {
    const long events = arg(argc, argv, "--events", 1'000'000);
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    platform::Log::setStderr(false);
    char tmpl[] = "/tmp/racer-analytics-load-XXXXXX";
    const fs::path dir = mkdtemp(tmpl);
    const std::string queuePath = (dir / "save-analytics.db").string();
    const auto started = std::chrono::steady_clock::now();

    long long droppedLogged = 0;
    std::regex dropLine("dropped the ([0-9]+) oldest");
    int sink = platform::Log::addSink([&](platform::LogKind, std::string_view line) {
        std::cmatch m;
        if (std::regex_search(line.begin(), line.end(), m, dropLine)) droppedLogged += std::atoll(m[1].first);
    });

    int failures = 0;
    auto check = [&](bool ok, const std::string& what) {
        std::printf("  %s: %s\n", ok ? "ok" : "FAIL", what.c_str());
        if (!ok) ++failures;
    };
    {
        LoopbackServer collector;
        collector.route(kPath, {503, "down", {}, false});
        platform::Device::installNew<platform::FakeDevice>();
        platform::World world;
        platform::AnalyticsSdk& sdk = platform::AnalyticsSdk::of(world);
        sdk.configure({.queuePath = queuePath, .collectorUrl = collector.url(kPath), .serviceName = "racer"});
        sdk.setAnalyticsCollectionEnabled(true);
        const std::size_t bound = sdk.queue().maxQueued();

        std::deque<std::string> newest;  // ids of the last `bound` events logged
        long long maxDisk = 0;
        long rssAtTenth = 0, rssMax = 0;
        for (long i = 0; i < events; ++i) {
            if (!sdk.logEvent(eventName(i))) {
                std::printf("event %ld refused\n", i);
                return 2;
            }
            newest.push_back(sdk.events().back().id);
            if (newest.size() > bound) newest.pop_front();
            if (i % 100 == 99) world.runFrames(1);  // a frame now and then: the uploader tries
            if (i % 10'000 == 9'999) {
                maxDisk = std::max(maxDisk, diskBytes(queuePath));
                const long rss = rssKb();
                rssMax = std::max(rssMax, rss);
                if (i + 1 == std::max(10'000L, events / 10)) rssAtTenth = rss;
            }
        }
        const double logSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        const int triedWhileDown = collector.requests();

        // The collector comes up: frames until the queue has drained (the back-off may wait
        // up to 5 minutes of the game's unscaled time, a few seconds of frames headless).
        collector.route(kPath, {200, "{}", {}, false});
        const auto upAt = std::chrono::steady_clock::now();
        while (sdk.queue().size() > 0 || (sdk.uploader() && sdk.uploader()->inFlight())) {
            if (std::chrono::steady_clock::now() - upAt > std::chrono::seconds(120)) break;
            world.runFrames(1);
            if (sdk.uploader() && sdk.uploader()->inFlight())
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        world.runFrames(2);
        maxDisk = std::max(maxDisk, diskBytes(queuePath));
        std::map<std::string, int> arrived;
        for (const auto& r : collector.received())
            if (r.status == 200)
                for (const std::string& id : platform::OtlpLogs::eventIds(r.body)) ++arrived[id];
        int twice = 0;
        for (auto& [id, n] : arrived) twice += n > 1 ? 1 : 0;
        const std::set<std::string> expected(newest.begin(), newest.end());
        int missing = 0;
        for (const std::string& id : expected) missing += arrived.count(id) ? 0 : 1;
        const long long dropped = sdk.queue().droppedTotal();

        std::printf(
            "analytics load: %ld events logged with the collector down (%.1f s, %.1f us an event), "
            "%d sending attempts while down\n",
            events, logSeconds, logSeconds * 1e6 / static_cast<double>(events), triedWhileDown);
        std::printf(
            "  queue bound %zu; dropped %lld (the log lines count %lld); %zu arrived once the "
            "collector was up (%.1f s), %d twice, %d of the newest %zu missing\n",
            bound, dropped, droppedLogged, arrived.size(),
            std::chrono::duration<double>(std::chrono::steady_clock::now() - upAt).count(), twice, missing,
            expected.size());
        std::printf(
            "  disk: at most %.1f MB (queue file and journal); memory: %.1f MB after a tenth of the "
            "events, at most %.1f MB\n",
            static_cast<double>(maxDisk) / 1e6, static_cast<double>(rssAtTenth) / 1e3,
            static_cast<double>(rssMax) / 1e3);
        const long long expectDropped =
            events > static_cast<long>(bound) ? events - static_cast<long>(bound) : 0;
        check(dropped == expectDropped, "the oldest dropped: " + std::to_string(dropped));
        check(droppedLogged == expectDropped, "the log lines count every dropped event");
        check(twice == 0, "nothing sent twice");
        check(missing == 0 && arrived.size() == expected.size(),
              "every queued event arrived, and only those");
        check(maxDisk < 16'000'000, "disk use bounded (under 16 MB)");
#if RACER_UNDER_ASAN
        std::printf("  (memory not judged under AddressSanitizer: its quarantine keeps freed memory)\n");
#else
        check(rssMax - rssAtTenth < 8'000, "memory flat (under 8 MB of growth after the first tenth)");
#endif
    }
    platform::Log::removeSink(sink);
    platform::WebRequest::shutdown();
    platform::FrameThread::drain();
    platform::Device::reset();
    fs::remove_all(dir);
    std::printf("duration: %.0f s; failures: %d\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), failures);
    return failures ? 1 : 0;
}
