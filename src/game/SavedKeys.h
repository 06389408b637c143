#pragma once
// The keys of the saved game state, read and written through platform::PlayerPrefs the moment a
// value changes. Int keys and float keys are separate namespaces; a key never written reads as
// 0. This is the one list of them: every component names its keys from here.
//
//   key                      type   meaning
//   "CLevel"                 int    level index to race, 0..19 (on screen: index + 1)
//   "BonusCollected"         float  bonus of the last finished race (600, or x2..x6)
//   "TotalBonusCollected"    float  race cash not yet picked up in the cash hub
//   "TextAmount"             float  unlock counter in whole percent, carried between levels
//   "SaveAmount"             float  fill of the unlock picture 0..1, carried between levels
//   "TotalUpgradeCash"       float  upgrade cash balance
//   "UpgradeCash"            float  upgrade cash granted for one hub building (100)
//   "CollectedCash"          float  cash the hub character carries
//   "Cost"                   float  remaining price of the hub building being paid for
//   "Progress"               float  payment progress of that building, 0..1
//   "DropUnlock"             int    hub buildings bought, 0..14
//   "SocietyUnlock"          int    hub areas completed (stays at the last one)
//   "HubCompleted"           int    1 once the hub's last building is bought
//   "Reward"                 int    reward of the next rewarded video, 1..4
//   "ConsentAd"              int    1 once the first-run consent was confirmed
//   "MusicOff"               int    1 once the player turned the music off (the window's pause overlay)
//   <picture name>           int    upgrade level of that character (absent reads as 1)
//   <picture name> + "Cost"  int    price of its next upgrade (absent: the panel's IntCost)
#include <string>
#include <string_view>

namespace game::keys {

inline constexpr const char* kCLevel = "CLevel";
inline constexpr const char* kBonusCollected = "BonusCollected";
inline constexpr const char* kTotalBonusCollected = "TotalBonusCollected";
inline constexpr const char* kTextAmount = "TextAmount";
inline constexpr const char* kSaveAmount = "SaveAmount";
inline constexpr const char* kTotalUpgradeCash = "TotalUpgradeCash";
inline constexpr const char* kUpgradeCash = "UpgradeCash";
inline constexpr const char* kCollectedCash = "CollectedCash";
inline constexpr const char* kCost = "Cost";
inline constexpr const char* kProgress = "Progress";
inline constexpr const char* kDropUnlock = "DropUnlock";
inline constexpr const char* kSocietyUnlock = "SocietyUnlock";
inline constexpr const char* kHubCompleted = "HubCompleted";
inline constexpr const char* kReward = "Reward";
inline constexpr const char* kConsentAd = "ConsentAd";
inline constexpr const char* kMusicOff = "MusicOff";

// The two per-character keys of the upgrade panel.
inline std::string characterLevelKey(std::string_view pictureName) {
    return std::string(pictureName);
}
inline std::string characterCostKey(std::string_view pictureName) {
    return std::string(pictureName) + "Cost";
}
// A character whose level key was never written is at upgrade level 1.
inline constexpr int kCharacterLevelDefault = 1;

// The highest values the counters take.
inline constexpr int kLastLevel = 19;
inline constexpr int kDropUnlockMax = 14;

}  // namespace game::keys
