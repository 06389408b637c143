#include "app/SavedSnapshot.h"

#include <algorithm>

#include "game/SavedKeys.h"
#include "platform/store/PlayerPrefs.h"

namespace app {

namespace {

// The saved keys listed even when the game never saved them.
struct ReportedKey {
    const char* key;
    bool isFloat;
};
constexpr ReportedKey kReportedKeys[] = {
    {.key = game::keys::kCLevel, .isFloat = false},
    {.key = game::keys::kTotalBonusCollected, .isFloat = true},
    {.key = game::keys::kConsentAd, .isFloat = false},
};

}  // namespace

SavedSnapshot takeSavedSnapshot() {
    // Each key with what the save file holds, not what the run holds in memory (they differ
    // when the save could not be written).
    const platform::Store& store = platform::PlayerPrefs::store();
    SavedSnapshot keys;
    for (const std::string& key : store.intKeys()) keys.push_back({key, false, std::nullopt});
    for (const std::string& key : store.floatKeys()) keys.push_back({key, true, std::nullopt});
    for (const ReportedKey& k : kReportedKeys)
        if (k.isFloat ? !store.hasFloat(k.key) : !store.hasInt(k.key)) keys.push_back({k.key, k.isFloat, {}});
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    for (SavedValue& v : keys) {
        if (v.isFloat) {
            if (std::optional<float> f = store.savedFloat(v.key)) v.value = *f;
        } else if (std::optional<int> i = store.savedInt(v.key)) {
            v.value = *i;
        }
    }
    return keys;
}

}  // namespace app
