#pragma once
// AdmobAdsManager: the one MediationHandler, driving the ad SDK. It owns every ad object of the
// program (small banner, medium rectangle, interstitial, rewarded and app-open ads) and lives
// on a scene object kept alive across scene loads.
//
// Set-up (AdmobAdsManager.cpp): when created it keeps the screen on, becomes the shared
// Instance (a second manager destroys its own object), sets the device-memory switch and picks
// its identifiers and banner size; before its first frame it starts the SDK, and once the
// SDK's own adapter ("MobileAds") is ready it requests the first ads. Banners are in
// AdmobAdsManagerBanners.cpp, full-screen ads in AdmobAdsManagerFullScreen.cpp. Every step is
// written to the debug log with a "QV >> " line.
//
// Ad objects the SDK hands back replace the held one only after the held one is destroyed,
// so no replaced ad lingers in the SDK writing the statuses. While a consent panel is open no
// banner is displayed (setConsentPanelOpen).
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "ads/MediationHandler.h"
#include "platform/core/Clock.h"
#include "platform/core/Ref.h"
#include "platform/sdk/AdSdk.h"

namespace ads {

// One set of ad unit identifiers.
struct AdmobId {
    std::string ADMOB_APP_ID;
    std::string ADMOB_BANNER_AD_ID;
    std::string ADMOB_MEDIUMBANNER_AD_ID;
    std::string ADMOB_INTERTITIAL_AD_ID;
    std::string ADMOB_REWARDED_AD_ID;
    std::string ADMOB_AppOpen_AD_ID;
};

enum class AppState { Background, Foreground };

class AdmobAdsManager : public MediationHandler {
  public:
    enum class BannerSize { Small = 0, Smart = 1, LeaderBoard = 2, Adaptive = 3 };

    static platform::Ref<AdmobAdsManager> Instance;
    bool enableTestAds = false;
    bool enableRewardedAds = false;
    bool firstTime = false;
    AdPosition bannerPos = AdPosition::Bottom;
    AdPosition mediumBannerPos = AdPosition::Bottom;
    BannerSize _BannerSize = BannerSize::Small;
    platform::AdSize bannerSize = platform::AdSize::Banner();
    AdmobId AndroidAdmob_ID;
    AdmobId IosAndroid_ID;
    AdmobId TestAdmob_ID;
    AdmobId ADMOB_ID;
    bool isAdmobInitialized = false;
    bool isAdmobBannerInitialized = false;
    std::shared_ptr<platform::BannerView> banner;
    inline static bool isSmallBannerLoaded = false;
    std::shared_ptr<platform::BannerView> mediumbanner;
    inline static bool isMediumBannerLoaded = false;
    std::shared_ptr<platform::InterstitialAd> interstitialAd;
    std::shared_ptr<platform::RewardedAd> rewardedAd;
    inline static RewardUserDelegate NotifyReward;
    std::shared_ptr<platform::FullScreenAd> rewardedInterstitialAd;  // no operation uses it
    std::shared_ptr<platform::AppOpenAd> appOpenAd;
    const std::chrono::hours APPOPEN_TIMEOUT{4};
    platform::Clock::TimePoint appOpenExpireTime{};

    AdmobAdsManager() = default;
    // A copy starts without ads of its own.
    AdmobAdsManager(const AdmobAdsManager& o);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void initAdmob();

    // MediationHandler ------------------------------------------------------------------------
    bool IsRewardedAdReady() override;
    bool IsMediumBannerReady() override;
    bool IsSmallBannerReady() override;
    bool IsInterstitialAdReady() override;
    void LoadSmallBanner() override;
    void LoadMediumBanner() override;
    void LoadInterstitial() override;
    void LoadRewardedVideo() override;
    void ShowInterstitial() override;
    void ShowSmallBanner(AdPosition position) override;
    void ShowMediumBanner(AdPosition position) override;
    void HideSmallBannerEvent() override;
    void HideMediumBannerEvent() override;
    void ShowRewardedVideo(RewardUserDelegate _delegate) override;

    // Banners ---------------------------------------------------------------------------------
    bool IsBannerAdAvailable() const { return banner != nullptr; }
    bool IsMediumBannerAdAvailable() const { return mediumbanner != nullptr; }
    void LoadBannerAd(const std::string& ID);
    void DestroyBannerAd();
    void LoadMediumBannerAd(const std::string& ID);
    void DestroyMediumBannerAd();

    // Full-screen ads -------------------------------------------------------------------------
    bool IsInterstitialAdAvailable() { return IsInterstitialAdReady(); }
    void LoadInterAd(const std::string& ID);
    void DestroyInterstitialAd();
    bool IsRewardedAdAvailable() { return IsRewardedAdReady(); }
    void LoadRewardedAd(const std::string& ID);
    void ShowRewardedAd();
    void GiveReward();
    void DestroyRewardedlAd();
    bool IsAppOpenAdAvailable() const;
    void LoadAppOpenAd();
    void LoadOpenAd(const std::string& ID);
    void ShowAppOpenAd();
    void DestroyAppOpenAd();
    void OnAppStateChanged(AppState state);

    // Consent ---------------------------------------------------------------------------------
    // While a consent panel is open, banner views are kept hidden and banner shows refused; the
    // next show after it closes displays them again.
    static void setConsentPanelOpen(bool open);
    static bool consentPanelOpen() { return consentPanelOpen_; }

    // Back to the program-start values of the shared fields (tests that start the program again
    // in one process).
    static void resetShared();

  private:
    void Init();
    void MediationAdapterConsent(const std::string& AdapterClassname);
    platform::AdRequest CreateAdRequest() const { return {}; }
    platform::AdSdk& sdk() const;
    // Wraps a handler of an SDK callback so it does nothing once this manager is gone.
    template <class F>
    auto guarded(F handler) {
        return [self = platform::Ref<AdmobAdsManager>(this), handler](auto&&... args) {
            if (self) handler(*self, std::forward<decltype(args)>(args)...);
        };
    }
    void onInterstitialLoaded(std::shared_ptr<platform::InterstitialAd> ad);
    void onRewardedLoaded(std::shared_ptr<platform::RewardedAd> ad);
    void onAppOpenLoaded(std::shared_ptr<platform::AppOpenAd> ad);
    void registerBannerEvents(platform::BannerView& view, bool small);

    inline static bool consentPanelOpen_ = false;
};

// The text of a paid-event line: "{0} (currency: {1}, value: {2}" filled in.
std::string paidEventLine(const std::string& what, const platform::AdValue& value);

}  // namespace ads
