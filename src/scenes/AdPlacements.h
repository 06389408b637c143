#pragma once
// The ad placements of the "GamePlay" scene, added over the race and hub screens:
//
//   - the reward dispatcher (RewardedVideoAdz) and the rewarded loading panel; the four reward
//     buttons set "Reward" and open it: the needle's claim button 1, the upgrade panel's video
//     button 2, the boost-by-video button of the race 3, the unlock panel's get button 4;
//   - interstitial loading panels: `Game1` behind the result panels' next buttons (OK, no
//     thanks) and `Game2` behind the hub's run button, so every way on from a result or the
//     hub goes through one bar (and nothing else moves the game on);
//   - the small banner (BannerAdz) on the race screen and on the unlock and multiplier panels,
//     the medium rectangle (ShowMediumRectangle) on the rank panel.
//
// The placements reach the level flow, the needle and the upgrade panel through the hooks
// they own, bound here to those components' shared instances.
#include "game/GameManager.h"
#include "platform/core/GameObject.h"

namespace scenes {

struct AdPlacements {
    // `canvas` is the race canvas; the hub's part is added to the hub canvas under CashGP.
    static void build(platform::GameObject& canvas, game::GameManager& gm);
    // Binds the placements' hooks to the game (also for tests that build their own scenes).
    static void bindHooks();

    // The scene's names for the objects it adds.
    static constexpr const char* kRewardedPanel = "RewardedLoadingPanel";
    static constexpr const char* kNextPanel = "InterstitialNextPanel";  // Game1
    static constexpr const char* kRunPanel = "InterstitialRunPanel";    // Game2
    static constexpr const char* kBoostVideoButton = "BoostVideoButton";
};

}  // namespace scenes
