/*
 * Builds the run's JSON report from the gathered results and puts text into files with each step
 * checked. Small builders turn races, hub visits, ad counts and saved keys into JSON values, and
 * reportDocument joins them before reportJson makes the text. The builders take their data from
 * their arguments, except the savedJson without one, which reads the live save. The two file
 * functions know nothing of JSON: one tests a path, the other writes the finished text.
 */
#include "app/Report.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "content/CourseCheck.h"
#include "game/FormTable.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"

namespace app {

using platform::PlayerPrefs;

Json jsonNumber(double v, std::string_view field) {
    if (std::isfinite(v)) return v;
    platform::Log::error("report: " + std::string(field) + " is " +
                         (std::isnan(v) ? "not a number" : "infinite") + "; written as null");
    return nullptr;
}

Json jsonNumber(float v, std::string_view field) {
    // Widening an infinity or NaN keeps it as it is, so the double version can log it and return
    // null.
    if (!std::isfinite(v)) return jsonNumber(static_cast<double>(v), field);
    // The shortest text that reads back as this float, as a double: 0.1f is written 0.1.
    char buf[32];
#if defined(__EMSCRIPTEN__)
    // The browser build's libc++ has no to_chars for floats: the fewest digits that read back.
    for (int digits = 1; digits <= 9; ++digits) {
        // Nine significant digits are enough to restore any float, so the loop ends with a text
        // that reads back as `v`.
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    return std::strtod(buf, nullptr);
#else
    // to_chars writes no terminating zero, so the end pointer marks where the text stops. Widening
    // 0.1f directly would give 0.10000000149; reading "0.1" as a double gives the value that
    // prints as 0.1.
    auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    double d = 0;
    std::from_chars(buf, end, d);
    return d;
#endif
}

// 12.34567 becomes 12345.67, rounds to 12346 and is written as 12.346. Values that are not finite
// leave first, so that the log names the field.
Json jsonTime(double seconds, std::string_view field) {
    if (!std::isfinite(seconds)) return jsonNumber(seconds, field);
    return std::round(seconds * 1000.0) / 1000.0;
}

Json levelJson(const LevelResult& l) {
    // Created as an array so that a race without rivals writes [] and not null.
    Json rivals = Json::array();
    for (const RivalResult& r : l.rivals)
        rivals.push_back({{"name", r.name},
                          {"finished", r.finished},
                          {"time", jsonTime(r.time, "a rival's time")},
                          {"progress", jsonNumber(r.progress, "a rival's progress")}});
    Json forms = Json::array();
    for (game::Form f : content::offeredForms(l.race.level)) forms.push_back(game::formInfo(f).name);
    // A list of name and value pairs becomes an object in this order. An empty upgrade is written
    // as null; both sides of that choice are made Json so that they share a type.
    return {
        {"level", l.race.level},
        {"forms", std::move(forms)},
        {"finished", l.race.finished},
        {"player_time", jsonTime(l.race.playerTime, "player_time")},
        {"player_rank", l.playerRank},
        {"rivals", std::move(rivals)},
        {"leaderboard", l.leaderboard},
        {"form_switches", l.race.formSwitches},
        {"stalled_switches", l.race.stalledSwitches},
        {"wrong_picks", l.race.wrongPicks},
        {"multiplier", jsonNumber(l.race.multiplier, "multiplier")},
        {"upgrade", l.race.upgrade.empty() ? Json(nullptr) : Json(l.race.upgrade)},
        {"saved", savedJson(l.saved)},
    };
}

Json hubJson(const HubResult& h) {
    return {
        {"after_level", h.afterLevel}, {"bills_collected", h.billsCollected}, {"bills_paid", h.billsPaid},
        {"bought", h.bought},          {"saved", savedJson(h.saved)},
    };
}

Json adsJson(const AdsResult& a) {
    return {
        {"app_open_shown", a.appOpenShown},
        {"interstitials_shown", a.interstitialsShown},
        {"rewarded_shown", a.rewardedShown},
        {"rewards_earned", a.rewardsEarned},
        {"loads", a.loads},
        {"non_personalised_loads", a.nonPersonalisedLoads},
    };
}

Json savedJson(const SavedSnapshot& snapshot) {
    Json saved = Json::object();
    for (const SavedValue& v : snapshot) {
        // The snapshot holds ints and floats alike as doubles. Casting back to float picks the
        // overload with the shortest text, and casting to int keeps a whole number from being
        // written as 3.0.
        if (!v.value)
            saved[v.key] = nullptr;
        else if (v.isFloat)
            saved[v.key] = jsonNumber(static_cast<float>(*v.value), v.key);
        else
            saved[v.key] = static_cast<int>(*v.value);
    }
    return saved;
}

// Reads the store at the moment of the call, so the save must have been opened and installed in
// PlayerPrefs before.
Json savedJson() {
    return savedJson(takeSavedSnapshot());
}

// The top-level "saved" is read while the document is built, whereas those inside levels and hub
// visits were taken during the run and may differ from it.
Json reportDocument(const AutoplayResult& result, const std::vector<std::string>& events) {
    Json levels = Json::array();
    for (const LevelResult& l : result.levels) levels.push_back(levelJson(l));
    Json hub = Json::array();
    for (const HubResult& h : result.hub) hub.push_back(hubJson(h));
    Json doc = Json::object();
    doc["levels"] = std::move(levels);
    doc["hub"] = std::move(hub);
    doc["ads"] = adsJson(result.ads);
    doc["saved"] = savedJson();
    doc["events"] = events;
    return doc;
}

std::string reportJson(const AutoplayResult& result, const std::vector<std::string>& events) {
    // The false leaves non-ASCII characters as UTF-8 instead of escaping them. With the default
    // error handler, invalid UTF-8 in a string would throw and lose the whole report.
    return reportDocument(result, events).dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool checkWritable(const std::string& path, std::string& error) {
    // Without O_TRUNC an existing file keeps its contents, and O_NONBLOCK makes opening a FIFO
    // without a reader fail at once instead of waiting.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    ::close(fd);
    return true;
}

bool writeTextFile(const std::string& path, const std::string& text, std::string& error) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "w"), &std::fclose);
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    // fwrite may only fill the stream's buffer, so the flush is needed to bring out a full disk or
    // similar failure here. Empty text counts as success and leaves an empty file.
    bool ok = std::fwrite(text.data(), 1, text.size(), f.get()) == text.size() && std::fflush(f.get()) == 0;
    // errno is read before the close, which could overwrite it. release() then gives up ownership,
    // so the stream is not closed a second time on return.
    if (!ok) error = std::strerror(errno);
    // Closing can report the failure of a write the system had accepted (NFS, quotas).
    if (std::fclose(f.release()) != 0 && ok) {
        ok = false;
        error = std::strerror(errno);
    }
    return ok;
}

}  // namespace app
