// The full-screen half of AdmobAdsManager: interstitial, rewarded and app-open ads. At most one
// of each is held; interstitial and rewarded ads are requested again as soon as one closes.
#include "ads/AdmobAdsManager.h"

#include <memory>

#include "ads/InterstitialMatching.h"
#include "ads/RewardedLoadingAds.h"
#include "analytics/Constantss.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"

namespace ads {

using platform::Log;

namespace {

// Runs three ad kinds through the same cycle: a load call checks readiness and connection, drops
// any ad still held and sends a request whose callback either logs a failure or passes the ad to a
// loaded method. That method stores the ad and attaches the handlers that follow it through
// opening, closing and payment. Show calls then use only an ad that passes the readiness test.
// Interstitial and rewarded handlers also keep a status, while app-open ads rely on an expiry time
// and are shown when the app returns to the foreground.
bool online() {
    return platform::Device::isOnline();
}

// A loading bar waiting for this kind of ad runs out quickly once one has loaded.
constexpr float kLoadedBarSpeed = 8;

}  // namespace

// Interstitial --------------------------------------------------------------------------------

bool AdmobAdsManager::IsInterstitialAdReady() {
    // Holding an ad is not enough: one that can no longer be shown counts as not ready, which lets
    // LoadInterstitial go on and replace it.
    return interstitialAd && interstitialAd->CanShowAd();
}

void AdmobAdsManager::LoadInterstitial() {
    if (!isAdmobInitialized || IsInterstitialAdReady()) return;
    if (!online()) return;
    Log::info("QV >> Admob: inter ad :LoadRequest");
    // Set before the request, so that a result delivered during LoadInterAd has the last word on
    // the status.
    iAdStatus = AdLoadingStatus::Loading;
    LoadInterAd(ADMOB_ID.ADMOB_INTERTITIAL_AD_ID);
}

// Drops the held ad, then sends the request. The result takes one of three paths: an error, no
// error but no ad either, or an ad. The first two both end as NoInventory, and only the third
// reaches onInterstitialLoaded, which may therefore rely on a non-null pointer.
void AdmobAdsManager::LoadInterAd(const std::string& ID) {
    if (interstitialAd) DestroyInterstitialAd();
    sdk().loadInterstitial(
        ID, CreateAdRequest(),
        guarded([](AdmobAdsManager& self, std::shared_ptr<platform::InterstitialAd> ad,
                   std::optional<platform::LoadAdError> error) {
            if (error) {
                iAdStatus = AdLoadingStatus::NoInventory;
                Log::info("QV >> Admob:Interstitial Ad failed to load with error: " + error->GetMessage());
            } else if (!ad) {
                iAdStatus = AdLoadingStatus::NoInventory;
                Log::info("QV >> Admob:Interstitial Ad failed to load.");
            } else {
                self.onInterstitialLoaded(std::move(ad));
            }
        }));
}

// Takes over a freshly loaded ad. The order counts: an earlier ad is destroyed before the pointer
// is replaced, because DestroyInterstitialAd works on the member and would otherwise destroy the
// new one.
void AdmobAdsManager::onInterstitialLoaded(std::shared_ptr<platform::InterstitialAd> ad) {
    iAdStatus = AdLoadingStatus::Loaded;
    Log::info("QV >> Admob:Interstitial Ad loaded.");
    // Two requests before a result: the earlier ad is destroyed, not left to linger.
    if (interstitialAd && interstitialAd != ad) DestroyInterstitialAd();
    interstitialAd = ad;
    // The loading bar may not exist at this moment, so its pointer is tested before its speed is
    // raised.
    if (InterstitialMatching* bar = InterstitialMatching::ins.get()) bar->Loading_Time = kLoadedBarSpeed;
    // Opening uses the ad up, so the status drops to NotLoaded here already, not only at closing.
    // The lambda captures nothing and still names iAdStatus, which works because that status is
    // not per-object state.
    ad->OnAdFullScreenContentOpened = guarded([](AdmobAdsManager&) {
        iAdStatus = AdLoadingStatus::NotLoaded;
        analytics::Constantss::isAdPlaying = true;
        Log::info("QV >> Admob:Interstitial Ad open.");
    });
    ad->OnAdFullScreenContentClosed = guarded([](AdmobAdsManager& self) {
        analytics::Constantss::isAdPlaying = false;
        iAdStatus = AdLoadingStatus::NotLoaded;
        Log::info("QV >> Admob: Interstitial Ad closed.");
        // The follow-up request passes the usual checks, so if the device is offline when the ad
        // closes, nothing is requested until another load call.
        self.LoadInterstitial();
    });
    ad->OnAdImpressionRecorded =
        guarded([](AdmobAdsManager&) { Log::info("QV >> Admob:Interstitial Ad recorded an impression."); });
    ad->OnAdClicked =
        guarded([](AdmobAdsManager&) { Log::info("QV >> Admob:Interstitial Ad recorded a click."); });
    ad->OnAdFullScreenContentFailed = guarded([](AdmobAdsManager&, const platform::AdError& error) {
        Log::info("QV >> Admob:Interstitial Ad failed to show with error: " + error.GetMessage());
    });
    ad->OnAdPaid = guarded([](AdmobAdsManager&, const platform::AdValue& value) {
        Log::info(paidEventLine("Interstitial ad received a paid event.", value));
    });
}

void AdmobAdsManager::ShowInterstitial() {
    if (!isAdmobInitialized) return;
    // Offline does not stop the show of an ad loaded earlier.
    Log::info(online() ? "QV >> Admob:iad:ShowCall" : "QV >> Admob:iad:ShowCall:Offline");
    // An unready ad ends the call without starting a load. The test also covers the null pointer,
    // which the Show call below depends on.
    if (!IsInterstitialAdReady()) {
        Log::info("QV >> Admob:Interstitial Ad No Inventory.");
        return;
    }
    Log::info("QV >> Admob:iad:WillDisplay");
    interstitialAd->Show();
}

void AdmobAdsManager::DestroyInterstitialAd() {
    if (!interstitialAd) return;
    interstitialAd->Destroy();
    Log::info("QV >> Admob:Interstitial Ad Destroyed.");
    interstitialAd.reset();
}

// Rewarded ------------------------------------------------------------------------------------

bool AdmobAdsManager::IsRewardedAdReady() {
    // Same rule as for interstitials: LoadRewardedVideo and ShowRewardedVideo both decide by this
    // test and not by rAdStatus.
    return rewardedAd && rewardedAd->CanShowAd();
}

void AdmobAdsManager::LoadRewardedVideo() {
    if (!isAdmobInitialized || IsRewardedAdReady()) return;
    if (!online()) return;
    Log::info("QV >> Admob:rad:LoadRequest");
    LoadRewardedAd(ADMOB_ID.ADMOB_REWARDED_AD_ID);
    rAdStatus = AdLoadingStatus::Loading;
}

void AdmobAdsManager::LoadRewardedAd(const std::string& ID) {
    // A held ad that reaches this point from LoadRewardedVideo has failed the readiness test, so
    // nothing showable is lost by destroying it.
    if (rewardedAd) DestroyRewardedlAd();
    sdk().loadRewarded(
        ID, CreateAdRequest(),
        guarded([](AdmobAdsManager& self, std::shared_ptr<platform::RewardedAd> ad,
                   std::optional<platform::LoadAdError> error) {
            if (error) {
                rAdStatus = AdLoadingStatus::NoInventory;
                Log::info("QV >> Admob: Rewarded Ad failed to load with error: " + error->GetMessage());
            } else if (!ad) {
                // A result with neither error nor ad is treated as a failure, which keeps a null
                // pointer out of onRewardedLoaded.
                rAdStatus = AdLoadingStatus::NoInventory;
                Log::info("QV >> Admob: Rewarded Ad failed to load.");
            } else {
                self.onRewardedLoaded(std::move(ad));
            }
        }));
}

void AdmobAdsManager::onRewardedLoaded(std::shared_ptr<platform::RewardedAd> ad) {
    Log::info("QV >> Admob: Rewarded Ad loaded.");
    rAdStatus = AdLoadingStatus::Loaded;
    // When two requests overlap, the ad that arrives last is kept. The comparison protects the
    // case where the same ad is delivered twice, which must not be destroyed and then stored.
    if (rewardedAd && rewardedAd != ad) DestroyRewardedlAd();
    rewardedAd = ad;
    if (RewardedLoadingAds* bar = RewardedLoadingAds::ins.get()) bar->Loading_Time = kLoadedBarSpeed;
    ad->OnAdFullScreenContentOpened = guarded([](AdmobAdsManager&) {
        rAdStatus = AdLoadingStatus::NotLoaded;
        Log::info("QV >> Admob: Rewarded Ad opening.");
    });
    ad->OnAdFullScreenContentClosed = guarded([](AdmobAdsManager& self) {
        rAdStatus = AdLoadingStatus::NotLoaded;
        Log::info("QV >> Admob: Rewarded Ad closed.");
        // The next ad is requested at closing, so that it has the time until the next show call to
        // load.
        self.LoadRewardedVideo();
    });
    ad->OnAdImpressionRecorded = guarded([](AdmobAdsManager&) {
        rAdStatus = AdLoadingStatus::NotLoaded;
        Log::info("QV >> Admob: Rewarded Ad recorded an impression.");
    });
    ad->OnAdClicked =
        guarded([](AdmobAdsManager&) { Log::info("QV >> Admob: Rewarded Ad recorded a click."); });
    ad->OnAdFullScreenContentFailed = guarded([](AdmobAdsManager&, const platform::AdError& error) {
        Log::info("QV >> Admob: Rewarded Ad failed to show with error: " + error.GetMessage());
    });
    ad->OnAdPaid = guarded([](AdmobAdsManager&, const platform::AdValue& value) {
        Log::info(paidEventLine("Rewarded ad received a paid event.", value));
    });
}

void AdmobAdsManager::ShowRewardedVideo(RewardUserDelegate _delegate) {
    if (!isAdmobInitialized) return;
    // Unlike ShowInterstitial, being offline stops the show here, even when an ad is already
    // loaded.
    if (!online()) return;
    Log::info("QV >> Admob:rad:ShowCall");
    NotifyReward = std::move(_delegate);
    if (!IsRewardedAdReady()) {
        Log::info("QV >> Admob: Rewarded Ad No Inventory.");
        return;
    }
    Log::info("QV >> Admob: Rewarded Ad WillDisplay.");
    // One show earns one reward: an earned callback that comes again (a network's duplicate,
    // or a late one after the next show) grants nothing more.
    auto earned = std::make_shared<bool>(false);
    // The flag is shared with the callback because the callback can outlive this method, and each
    // show makes its own. For example, the first call finds false, sets true and grants the
    // reward; a second call for the same show finds true and returns. The next show starts again
    // from false.
    rewardedAd->Show([earned](const platform::Reward&) {
        if (*earned) {
            Log::info("QV >> Admob: Rewarded Ad reward already given for this show");
            return;
        }
        *earned = true;
        // The flag is already set at this point, so a repeat that arrives while the action is
        // running is turned away as well.
        Log::info("QV >> give reward to user after watching Rewarded Ad");
        // The action stored by the latest show call.
        RewardUserDelegate reward = NotifyReward;
        // Runs a local copy, so an action that starts another show can replace NotifyReward
        // without destroying the callable being executed. An empty action is skipped.
        if (reward) reward();
    });
}

void AdmobAdsManager::ShowRewardedAd() {
    // The guarded wrapper supplies the manager as self when the reward is earned, so the stored
    // action needs no captured this.
    ShowRewardedVideo(guarded([](AdmobAdsManager& self) { self.GiveReward(); }));
}

void AdmobAdsManager::GiveReward() {
    Log::info("QV >> Admob: Rewarded Ad granted a reward: ");
}

void AdmobAdsManager::DestroyRewardedlAd() {
    if (!rewardedAd) return;
    rewardedAd->Destroy();
    Log::info("QV >> Admob: Rewarded Ad Destroyed.");
    rewardedAd.reset();
}

// App-open ------------------------------------------------------------------------------------

bool AdmobAdsManager::IsAppOpenAdAvailable() const {
    // The expiry comes on top of the ad's own test. With an ad loaded at time T, it is available
    // while now is before T plus APPOPEN_TIMEOUT, and at exactly that moment it no longer is.
    return appOpenAd && appOpenAd->CanShowAd() && platform::Clock::now() < appOpenExpireTime;
}

void AdmobAdsManager::LoadAppOpenAd() {
    // An expired ad counts as unavailable, so the call goes on and LoadOpenAd destroys the stale
    // ad before requesting a new one.
    if (!isAdmobInitialized || IsAppOpenAdAvailable() || adsStatus == AdType::NoAds) return;
    if (!online()) return;
    Log::info("QV >> Admob: AppOpen Ad : LoadRequest");
    LoadOpenAd(ADMOB_ID.ADMOB_AppOpen_AD_ID);
}

void AdmobAdsManager::LoadOpenAd(const std::string& ID) {
    if (appOpenAd) DestroyAppOpenAd();
    sdk().loadAppOpen(
        ID, platform::ScreenOrientation::Portrait, CreateAdRequest(),
        guarded([](AdmobAdsManager& self, std::shared_ptr<platform::AppOpenAd> ad,
                   std::optional<platform::LoadAdError> error) {
            if (error)
                Log::info("QV >> Admob: AppOpen Ad : failed to load with error: " + error->GetMessage());
            else if (!ad)
                Log::info("QV >> Admob: AppOpen Ad : failed to load : ");
            else
                self.onAppOpenLoaded(std::move(ad));
        }));
}

void AdmobAdsManager::onAppOpenLoaded(std::shared_ptr<platform::AppOpenAd> ad) {
    Log::info("QV >> Admob: AppOpen Ad : loaded. Please background the app and return.");
    if (appOpenAd && appOpenAd != ad) DestroyAppOpenAd();
    appOpenAd = ad;
    // The lifetime is counted from the ad's arrival, not from the request, so a slow load does not
    // shorten it.
    appOpenExpireTime = platform::Clock::now() + APPOPEN_TIMEOUT;
    ad->OnAdFullScreenContentOpened =
        guarded([](AdmobAdsManager&) { Log::info("QV >> Admob: AppOpen Ad : opened : "); });
    ad->OnAdFullScreenContentClosed =
        guarded([](AdmobAdsManager&) { Log::info("QV >> Admob: AppOpen Ad : closed : "); });
    ad->OnAdImpressionRecorded =
        guarded([](AdmobAdsManager&) { Log::info("QV >> Admob: App open ad recorded an impression : "); });
    ad->OnAdClicked =
        guarded([](AdmobAdsManager&) { Log::info("QV >> Admob: App open ad recorded a click : "); });
    ad->OnAdFullScreenContentFailed = guarded([](AdmobAdsManager&, const platform::AdError& error) {
        Log::info("QV >> Admob: App open ad failed to show with error: " + error.GetMessage());
    });
    ad->OnAdPaid = guarded([](AdmobAdsManager&, const platform::AdValue& value) {
        Log::info(paidEventLine("App open ad received a paid event.", value));
    });
}

void AdmobAdsManager::ShowAppOpenAd() {
    if (!isAdmobInitialized || adsStatus == AdType::NoAds) return;
    if (!online()) return;
    Log::info("QV >> Admob: AppOpen Ad:ShowCall");
    // The expiry is checked again at show time, since the ad may have aged while the app was in
    // the background.
    if (!IsAppOpenAdAvailable()) {
        Log::info("QV >> Admob: AppOpen Ad: No Ad Loaded");
        return;
    }
    Log::info("QV >> Admob: AppOpen Ad:WillDisplay");
    appOpenAd->Show();
}

void AdmobAdsManager::DestroyAppOpenAd() {
    if (!appOpenAd) return;
    appOpenAd->Destroy();
    // appOpenExpireTime can keep its old value, because IsAppOpenAdAvailable tests the pointer
    // first and onAppOpenLoaded sets a new time with each ad.
    appOpenAd.reset();
}

void AdmobAdsManager::OnAppStateChanged(AppState state) {
    Log::info(std::string("App State is ") + (state == AppState::Foreground ? "Foreground" : "Background"));
    // The show is handed to executeInUpdate instead of being made inside the state event. The
    // state is captured by value, so the queued callback acts on the change that queued it; for
    // Background it does nothing.
    sdk().executeInUpdate(guarded([state](AdmobAdsManager& self) {
        if (state == AppState::Foreground) self.ShowAppOpenAd();
    }));
}

}  // namespace ads
