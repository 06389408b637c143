/*
 * Stands between PlayerPrefs and the hub, turning saved numbers into ones fit to index or count
 * with. Nothing here writes the save, so a damaged value comes back on each read. The static maps
 * remember the value last reported for each key, which keeps the log from repeating it.
 */
#include "hub/HubCounters.h"

#include <cassert>
#include <cmath>
#include <map>
#include <string>

#include "game/SavedKeys.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/NumberText.h"

namespace hub {

namespace {

int checked(const char* key, int lo, int hi) {
    const int saved = platform::PlayerPrefs::GetInt(key);
    if (saved >= lo && saved <= hi) return saved;
    // With a range of 0 to 14, a saved -3 becomes 0 and 20 becomes 14.
    const int used = saved < lo ? lo : hi;
    // One line per damaged value, not one per frame that reads it.
    static std::map<std::string, int> reported;
    auto it = reported.find(key);
    if (it == reported.end() || it->second != saved) {
        reported[key] = saved;
        platform::Log::error("hub: the saved \"" + std::string(key) + "\" " + std::to_string(saved) +
                             " is outside 0.." + std::to_string(hi) + "; the hub uses " +
                             std::to_string(used));
    }
    return used;
}

}  // namespace

int HubCounters::dropUnlock() {
    return checked(game::keys::kDropUnlock, 0, kLastDropArea);
}

int HubCounters::societyUnlock(int societies) {
    assert(societies >= 1 && "a hub has at least one society");
    return checked(game::keys::kSocietyUnlock, 0, societies - 1);
}

float HubCounters::cash(const char* key, float bill) {
    assert(bill > 0);
    const float saved = platform::PlayerPrefs::GetFloat(key);
    if (saved >= 0 && saved <= kMaxCash && std::fmod(saved, bill) == 0) return saved;
    const float within = saved < 0 ? 0 : (saved > kMaxCash ? kMaxCash : saved);
    // For bills of 50, 130 gives floor(2.6) * 50 = 100, and -20 has already become 0.
    const float used = std::floor(within / bill) * bill;
    static std::map<std::string, float> reported;
    auto it = reported.find(key);
    if (it == reported.end() || it->second != saved) {
        reported[key] = saved;
        platform::Log::error("hub: the saved \"" + std::string(key) + "\" " + platform::toText(saved) +
                             " is not a whole number of bills of " + platform::toText(bill) + " from 0 to " +
                             platform::toText(kMaxCash) + "; the hub uses " + platform::toText(used));
    }
    return used;
}

int HubCounters::billsDrawn(float amount, float bill) {
    assert(bill > 0);
    if (!(amount > 0)) return 0;
    const double bills = std::ceil(static_cast<double>(amount) / static_cast<double>(bill));
    // An amount of 120 in bills of 50 is 2.4, drawn as 3. The cap is tested while the count is
    // still a double, because casting one too large for an int is undefined.
    return bills >= kMaxBillsDrawn ? kMaxBillsDrawn : static_cast<int>(bills);
}

bool HubCounters::completed() {
    // Any nonzero value counts as completed.
    return platform::PlayerPrefs::GetInt(game::keys::kHubCompleted) != 0;
}

}  // namespace hub
