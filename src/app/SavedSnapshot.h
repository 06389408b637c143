#pragma once
// What the save file holds at one moment of a run: every key the game has saved, in key
// order, and "CLevel", "TotalBonusCollected" and "ConsentAd" always (as they read when never
// saved). The report writes one at the end of the run, and one after each race and each hub
// visit, so a reader can follow the saved state step by step.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct SavedValue {
    std::string key;
    bool isFloat = false;
    // What the save file holds; none when this run could not read it (unknown or damaged).
    std::optional<double> value;
};
using SavedSnapshot = std::vector<SavedValue>;

// The save as PlayerPrefs' store holds it now.
SavedSnapshot takeSavedSnapshot();

}  // namespace app
