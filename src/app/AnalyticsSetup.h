#pragma once
// The app's side of analytics: where the event queue lives (a file of its own beside the
// save), which collector it is sent to (--analytics-url), and `racer --events`, which prints
// the queue and the record of what was sent.
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

namespace platform {
class World;
}

namespace app {

// The name the game's events carry as their service.
inline constexpr const char* kAnalyticsServiceName = "racer";

// The queue file beside the save: "save.db" -> "save-analytics.db" in the same folder.
std::string analyticsQueuePath(const std::string& savePath);

// The collector's logs address for --analytics-url: an http or https address, taken as it
// is, except that an address with no path (a collector's base, "http://host:4318") gets the
// OTLP logs path "/v1/logs". Nothing, with the reason in *whyNot, for anything else.
std::optional<std::string> collectorAddress(const std::string& flag, std::string* whyNot = nullptr);

// Opens the queue beside the save and sets up sending to `collector` (none: nothing sent).
void configureAnalytics(platform::World& world, const std::string& savePath,
                        const std::optional<std::string>& collector);

// At the end of a run: gives the upload up to `limit` of wall time to send what is queued,
// without running game frames. Returns whether the queue is empty.
bool flushAnalytics(platform::World& world, std::chrono::milliseconds limit);

// Prints the queue file's waiting events and its record of sent ones to `out`, one line
// each, oldest first, after a summary line. A missing file lists nothing (and is not made).
void printEvents(const std::string& queuePath, std::FILE* out);

}  // namespace app
