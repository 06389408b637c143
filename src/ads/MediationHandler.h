#pragma once
// MediationHandler: the ad-service interface every game component talks to.
//
// An abstract component living on a scene object; the ad manager (AdmobAdsManager) is its one
// implementation and keeps its object alive across scene loads. Game components look up the
// live component of this type once, when they are created or enabled (find()), keep the
// reference, and skip every ad call when none was found or the device is offline.
//
// The class also owns the program-wide loading status of each ad kind and the device-level
// switch for banners and app-open ads. They start at NotLoaded / NoAds, survive scene
// reloads, and are written only by the ad manager's requests and the SDK's results.
#include <cstdint>
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/World.h"
#include "platform/sdk/AdTypes.h"

namespace ads {

enum class AdLoadingStatus : std::int32_t {
    NotLoaded = 0,    // none held or requested (also after one was opened or closed)
    Loading = 1,      // a request is outstanding
    Loaded = 2,       // the last request succeeded
    NoInventory = 3,  // the last request failed
};

enum class AdType : std::int32_t { NoAds = 0, Ads = 1 };

// Where a banner is anchored on screen, as the ad SDK defines it; the game passes only Top and
// Bottom.
using AdPosition = platform::AdPosition;

class MediationHandler : public platform::Component {
  public:
    // Runs once when the user has earned the reward of a shown rewarded ad.
    using RewardUserDelegate = std::function<void()>;

    inline static AdLoadingStatus iAdStatus = AdLoadingStatus::NotLoaded;
    inline static AdLoadingStatus smallBannerStatus = AdLoadingStatus::NotLoaded;
    inline static AdLoadingStatus smallAdaptiveBannerStatus = AdLoadingStatus::NotLoaded;
    inline static AdLoadingStatus smallSmartBannerStatus = AdLoadingStatus::NotLoaded;
    inline static AdLoadingStatus mediumBannerStatus = AdLoadingStatus::NotLoaded;
    inline static AdLoadingStatus vAdStatus = AdLoadingStatus::NotLoaded;
    inline static AdLoadingStatus rAdStatus = AdLoadingStatus::NotLoaded;
    inline static AdLoadingStatus riAdStatus = AdLoadingStatus::NotLoaded;
    // Ads on devices with more than 1024 MB of memory; set once by the ad manager.
    inline static AdType adsStatus = AdType::NoAds;

    // Back to the program-start values (for tests that run several programs in one process).
    static void resetStatuses() {
        iAdStatus = smallBannerStatus = smallAdaptiveBannerStatus = smallSmartBannerStatus =
            mediumBannerStatus = vAdStatus = rAdStatus = riAdStatus = AdLoadingStatus::NotLoaded;
        adsStatus = AdType::NoAds;
    }

    // The live handler of the current world (the first live one, including the ad manager's
    // kept-alive object), or none.
    static MediationHandler* find() {
        platform::World* w = platform::World::current();
        return w ? w->findObjectOfType<MediationHandler>() : nullptr;
    }

    // The fourteen operations an implementation provides, in slot order.
    virtual bool IsRewardedAdReady() = 0;
    virtual bool IsMediumBannerReady() = 0;
    virtual bool IsSmallBannerReady() = 0;
    virtual bool IsInterstitialAdReady() = 0;
    virtual void LoadSmallBanner() = 0;
    virtual void LoadMediumBanner() = 0;
    virtual void LoadInterstitial() = 0;
    virtual void LoadRewardedVideo() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void ShowSmallBanner(AdPosition pos) = 0;
    virtual void ShowMediumBanner(AdPosition pos) = 0;
    virtual void HideSmallBannerEvent() = 0;
    virtual void HideMediumBannerEvent() = 0;
    virtual void ShowRewardedVideo(RewardUserDelegate _delegate) = 0;

    // Fixed shortcuts, each a plain forward to one operation above.
    void ShowSbanner(AdPosition pos) { ShowSmallBanner(pos); }
    void ShowMbanner(AdPosition pos) { ShowMediumBanner(pos); }
    void hideSmallBanner() { HideSmallBannerEvent(); }
    void hideMediumBanner() { HideMediumBannerEvent(); }
};

}  // namespace ads
