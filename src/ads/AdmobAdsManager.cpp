#include "ads/AdmobAdsManager.h"

#include "ads/AdmobGA_Helper.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"

namespace ads {

using platform::Log;

platform::Ref<AdmobAdsManager> AdmobAdsManager::Instance;

namespace {

// The SDK's own network adapter: the one whose readiness starts the ad work.
constexpr const char* kOwnAdapter = "MobileAds";
constexpr int kAdsMemoryMb = 1024;  // devices with this much memory or less show no banner or app-open ad

}  // namespace

std::string paidEventLine(const std::string& what, const platform::AdValue& value) {
    // The pattern "{0} (currency: {1}, value: {2}" has no closing parenthesis.
    return what + " (currency: " + value.currencyCode + ", value: " + std::to_string(value.value);
}

AdmobAdsManager::AdmobAdsManager(const AdmobAdsManager& o)
    : MediationHandler(o),
      enableTestAds(o.enableTestAds),
      enableRewardedAds(o.enableRewardedAds),
      firstTime(o.firstTime),
      bannerPos(o.bannerPos),
      mediumBannerPos(o.mediumBannerPos),
      _BannerSize(o._BannerSize),
      bannerSize(o.bannerSize),
      AndroidAdmob_ID(o.AndroidAdmob_ID),
      IosAndroid_ID(o.IosAndroid_ID),
      TestAdmob_ID(o.TestAdmob_ID),
      ADMOB_ID(o.ADMOB_ID) {}

platform::AdSdk& AdmobAdsManager::sdk() const {
    return platform::AdSdk::of(world());
}

void AdmobAdsManager::Awake() {
    // 1. The screen stays on while the game runs.
    platform::Device::setSleepTimeout(platform::Device::kNeverSleep);

    // 2. One manager for the whole run: a newcomer (a reload bringing a second one) removes its
    // own object and never starts the SDK; the steps below only rewrite the same values.
    if (Instance && Instance.get() != this) {
        world().destroy(gameObject());
    } else {
        Instance = this;
        world().keepAlive(gameObject());
    }

    // 3. The device-memory switch for banners and app-open ads.
    if (platform::Device::systemMemorySize() > kAdsMemoryMb) {
        Log::info("QV >> System Memory is greater than 1024, Showing Ads");
        adsStatus = AdType::Ads;
    } else {
        Log::info("QV >> System Memory is less than or equal to 1024, Not Showing Ads");
        adsStatus = AdType::NoAds;
    }

    // 4. The identifiers in use.
    ADMOB_ID = enableTestAds ? TestAdmob_ID : AndroidAdmob_ID;

    // 5. The small banner's size.
    switch (_BannerSize) {
        case BannerSize::Small:
            bannerSize = platform::AdSize::Banner();
            break;
        case BannerSize::Smart:
            bannerSize = platform::AdSize::SmartBanner();
            break;
        case BannerSize::LeaderBoard:
            bannerSize = platform::AdSize::Leaderboard();
            break;
        case BannerSize::Adaptive:
            bannerSize = platform::AdSize::currentOrientationAnchoredAdaptive(platform::AdSize::kFullWidth);
            break;
    }
}

void AdmobAdsManager::Start() {
    Init();
}

void AdmobAdsManager::OnDestroy() {
    // The program (or a test's world) ends: its ads go with it, so no SDK event reaches a
    // manager that is gone.
    for (auto* view : {&banner, &mediumbanner})
        if (*view) (*view)->Destroy();
    if (interstitialAd) interstitialAd->Destroy();
    if (rewardedAd) rewardedAd->Destroy();
    if (appOpenAd) appOpenAd->Destroy();
}

void AdmobAdsManager::initAdmob() {
    Init();
}

void AdmobAdsManager::Init() {
    AdmobGA_Helper::GA_Log(AdmobGAEvents::Initializing);
    sdk().initialize(guarded([](AdmobAdsManager& self, const platform::InitializationStatus& status) {
        Log::info("QV >> Admob:Initialized");
        AdmobGA_Helper::GA_Log(AdmobGAEvents::Initialized);
        for (const auto& [name, adapter] : status.getAdapterStatusMap()) {
            if (adapter.initializationState == platform::AdapterState::NotReady) {
                Log::info("QV >> Adapter: " + adapter.description + " not ready.Name=" + name);
                AdmobGA_Helper::GA_Log(AdmobGAEvents::AdaptersNotInitialized);
            } else {
                Log::info("QV >> Adapter: " + name + " is initialized.");
                self.MediationAdapterConsent(name);
            }
        }
    }));
}

void AdmobAdsManager::MediationAdapterConsent(const std::string& AdapterClassname) {
    // Other networks' adapters only get their log line.
    if (AdapterClassname.find(kOwnAdapter) == std::string::npos) return;
    Log::info("QV >> Admob consent is send");
    isAdmobInitialized = true;
    isAdmobBannerInitialized = true;
    if (enableRewardedAds) LoadRewardedVideo();
    LoadSmallBanner();
    LoadMediumBanner();
    LoadAppOpenAd();
    LoadInterstitial();
}

void AdmobAdsManager::setConsentPanelOpen(bool open) {
    consentPanelOpen_ = open;
    if (!open || !Instance) return;
    for (auto* view : {&Instance->banner, &Instance->mediumbanner})
        if (*view) (*view)->Hide();
}

void AdmobAdsManager::resetShared() {
    Instance = nullptr;
    isSmallBannerLoaded = isMediumBannerLoaded = false;
    NotifyReward = {};
    consentPanelOpen_ = false;
    resetStatuses();
}

}  // namespace ads
