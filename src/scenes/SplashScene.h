#pragma once
// The "Splash" scene (build index 0), the first scene of the program: the ad manager on its
// kept-alive object (with LoadInterstitial beside it), the consent SDK's flow (GDPRS), and the
// game's own consent screen and splash (AdsConsentFirstController) with its two consent
// panels (tick box empty and ticked, each with the privacy and more-apps links and OK) and the
// splash picture. It leaves for "GamePlay" 12.1 s after the consent is confirmed.
#include "content/AdsSettings.h"
#include "platform/core/World.h"

namespace scenes {

struct SplashScene {
    static constexpr const char* kName = "Splash";
    static constexpr int kBuildIndex = 0;

    // Registers the scene with the world; `settings` must outlive the world.
    static void registerWith(platform::World& world, const content::AdsSettings& settings);
    static void build(platform::World& world, const content::AdsSettings& settings);
    // The ad manager's object as the splash makes it (also for tests of other scenes).
    static platform::GameObject& buildAdsManager(platform::World& world,
                                                 const content::AdsSettings& settings);
    // Hands the sandboxes their settings.
    static void configureSdks(platform::World& world, const content::AdsSettings& settings);
};

}  // namespace scenes
