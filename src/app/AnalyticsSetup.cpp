/*
 * Sets up the analytics queue and its upload for a run, drains it at exit and prints it on
 * request. configureAnalytics derives the queue's path from the save's and hands it to the SDK
 * with the collector address, which collectorAddress can prepare from a flag. flushAnalytics then
 * works on that same SDK, so it belongs after configuring, while printEvents opens the queue file
 * directly and needs no world.
 */
#include "app/AnalyticsSetup.h"

#include <ctime>
#include <filesystem>
#include <thread>

#include "platform/core/FrameThread.h"
#include "platform/core/Printable.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/device/WebAddress.h"
#include "platform/sdk/AnalyticsQueue.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/OtlpLogs.h"
#include "platform/store/SaveFile.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// "2026-12-24T16:13:47.123Z"
std::string utcTime(std::int64_t unixNano) {
    std::time_t seconds = static_cast<std::time_t>(unixNano / 1'000'000'000);
    // Whole milliseconds within the second, rounded down: 1,500,123,456,789 ns gives 1500 seconds
    // and 123 ms.
    int millis = static_cast<int>((unixNano / 1'000'000) % 1000);
    std::tm utc{};
    // UTC rather than local time, since the text ends in "Z".
    gmtime_r(&seconds, &utc);
    char text[40];
    std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    // Continues at the terminator strftime left, after 19 characters for a four-digit year, so
    // ".123Z" completes the text.
    std::snprintf(text + n, sizeof text - n, ".%03dZ", millis);
    return text;
}

std::string parameterText(const platform::AnalyticsEvent& e) {
    std::string out;
    for (const platform::AnalyticsParameter& p : e.parameters) {
        // Appended piecewise: GCC 12 at -O3 warns falsely (-Wrestrict) on " " + std::string.
        out += ' ';
        out += platform::printable(p.name);
        out += '=';
        // The value holds one type at a time, so at most one of these three branches appends;
        // string values are made printable first, as names are.
        if (const auto* i = std::get_if<std::int64_t>(&p.value)) out += std::to_string(*i);
        if (const auto* d = std::get_if<double>(&p.value)) out += std::to_string(*d);
        if (const auto* t = std::get_if<std::string>(&p.value)) out += platform::WebAddress::printable(*t);
    }
    return out;
}

}  // namespace

std::string analyticsQueuePath(const std::string& savePath) {
    fs::path p(savePath);
    // Only the last extension goes: "my.save.db" becomes "my.save-analytics.db". Saves in one
    // folder that differ only in extension therefore share a queue file.
    std::string stem = p.stem().string();
    if (stem.empty()) stem = p.filename().string();
    p.replace_filename(stem + "-analytics.db");
    return p.string();
}

std::optional<std::string> collectorAddress(const std::string& flag, std::string* whyNot) {
    std::optional<platform::WebAddress> address = platform::WebAddress::parse(flag, whyNot);
    if (!address) return std::nullopt;
    std::string text = address->text();
    // The path starts at the first '/' after "scheme://".
    std::size_t hostStart = text.find("://") + 3;
    std::size_t pathStart = text.find_first_of("/?#", hostStart);
    if (pathStart == std::string::npos) return text + std::string(platform::OtlpLogs::kLogsPath);
    if (text.compare(pathStart, std::string::npos, "/") == 0)
        return text.substr(0, pathStart) + std::string(platform::OtlpLogs::kLogsPath);
    return text;
}

void configureAnalytics(platform::World& world, const std::string& savePath,
                        const std::optional<std::string>& collector) {
    platform::AnalyticsSdk::of(world).configure({
        .queuePath = analyticsQueuePath(savePath),
        .collectorUrl = collector.value_or(""),
        .serviceName = kAnalyticsServiceName,
    });
}

bool flushAnalytics(platform::World& world, std::chrono::milliseconds limit) {
    platform::AnalyticsSdk& sdk = platform::AnalyticsSdk::of(world);
    const platform::AnalyticsUploader* uploader = sdk.uploader();
    // With no uploader nothing can be sent, so this reports the queue's state without waiting.
    if (!uploader) return sdk.queue().size() == 0;
    // The steady clock keeps the limit right if the system time changes. A limit of zero skips the
    // loop and only reports whether the queue is empty.
    auto deadline = std::chrono::steady_clock::now() + limit;
    // Pump the SDK alone: an answer arrives as posted work, and onInput sends the next batch.
    // Stop when nothing is in flight after that: collection is off, the device is offline, or
    // a failure's retry would wait longer than an exit should.
    while (std::chrono::steady_clock::now() < deadline) {
        platform::FrameThread::drain();
        sdk.onInput(world);
        // Tested after onInput, not between it and drain: once a batch is answered nothing is in
        // flight until onInput sends the next, so an earlier test could stop after the first
        // batch.
        if (sdk.queue().size() == 0 || !uploader->inFlight()) break;
        // Yields briefly so that waiting for an answer does not keep a core busy.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return sdk.queue().size() == 0;
}

void printEvents(const std::string& queuePath, std::FILE* out) {
    // The queue is a file on disk: what it holds reaches the terminal only as printable text.
    auto shown = [](const std::string& text) { return platform::printable(text, 512); };
    // Checked before opening, so that listing a missing queue does not create it.
    if (!platform::SaveFile::exists(queuePath)) {
        std::fprintf(out, "analytics queue %s: none yet\n", shown(queuePath).c_str());
        return;
    }
    std::unique_ptr<platform::AnalyticsQueue> q = platform::AnalyticsQueue::open(queuePath);
    std::vector<platform::AnalyticsEvent> queued = q->queued();
    std::vector<platform::AnalyticsQueue::SentEvent> sent = q->sent();
    std::fprintf(out, "analytics queue %s: %zu queued, %zu sent, %lld dropped\n", shown(queuePath).c_str(),
                 queued.size(), sent.size(), static_cast<long long>(q->droppedTotal()));
    // Queued events come before sent ones, so times ascend within each group but not across the
    // whole listing.
    for (const platform::AnalyticsEvent& e : queued)
        std::fprintf(out, "queued %s %s %s%s\n", utcTime(e.timeUnixNano).c_str(), shown(e.id).c_str(),
                     shown(e.name).c_str(), parameterText(e).c_str());
    for (const platform::AnalyticsQueue::SentEvent& s : sent)
        std::fprintf(out, "sent   %s %s %s%s (sent %s)\n", utcTime(s.event.timeUnixNano).c_str(),
                     shown(s.event.id).c_str(), shown(s.event.name).c_str(), parameterText(s.event).c_str(),
                     utcTime(s.sentUnixNano).c_str());
}

}  // namespace app
