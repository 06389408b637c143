#pragma once
// Constantss: class-wide flags shared by the ad code, for the whole run of the program (never
// saved). Only `isAdPlaying` is used by the game: true while an interstitial is open.
#include <string>

namespace analytics {

struct Constantss {
    Constantss() = delete;

    static inline std::string adsRemoteConfigStatus = "1";
    static inline bool isGamePaused = false;
    static inline bool isAdPlaying = false;
    static inline bool showInterstitial = true;
    static inline bool ChangeMode = true;
};

}  // namespace analytics
