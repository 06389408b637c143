// The banner half of AdmobAdsManager: the small banner and the medium rectangle, each made and
// loaded once by the first load sequence and then shown, hidden and moved by the screens.
#include <exception>

#include "ads/AdmobAdsManager.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"

namespace ads {

using platform::Log;

namespace {
// Keeps two independent banner views, each going through the same steps: a load call checks its
// conditions, marks the status Loading, makes the view, attaches its handlers and only then
// requests an ad. The handlers later record the result in a status and a loaded flag, which the
// next load call reads to decide whether a request is needed. Showing works on whichever view
// exists and falls back to a load when there is none, while hiding keeps the view for the next
// show.
bool online() {
    return platform::Device::isOnline();
}
}  // namespace

bool AdmobAdsManager::IsSmallBannerReady() {
    return isSmallBannerLoaded;
}

bool AdmobAdsManager::IsMediumBannerReady() {
    return isMediumBannerLoaded;
}

// Both callers attach these handlers before LoadAd, so a result cannot arrive unheard. The flag
// small picks which status and loaded pair the handlers write; strings are captured by value
// because the handlers run after this method's locals are gone.
void AdmobAdsManager::registerBannerEvents(platform::BannerView& view, bool small) {
    const std::string name = small ? "smallBanner" : "mediumBanner";
    const std::string paidWhat =
        small ? "Banner ad received a paid event." : "mediumBanner received a paid event.";
    view.OnBannerAdLoaded = guarded([name, small](AdmobAdsManager&) {
        Log::info("QV >> Admob:" + name + ":Loaded.");
        (small ? smallBannerStatus : mediumBannerStatus) = AdLoadingStatus::Loaded;
        (small ? isSmallBannerLoaded : isMediumBannerLoaded) = true;
    });
    // Leaving Loading for NoInventory matters: while the status stays at Loading, the load methods
    // turn every new call away.
    view.OnBannerAdLoadFailed = guarded([name, small](AdmobAdsManager&, const platform::LoadAdError& error) {
        Log::info("QV >> Admob:" + name + ":NoInventory :: " + error.GetMessage());
        (small ? smallBannerStatus : mediumBannerStatus) = AdLoadingStatus::NoInventory;
        (small ? isSmallBannerLoaded : isMediumBannerLoaded) = false;
    });
    view.OnAdImpressionRecorded = guarded([name](AdmobAdsManager&) {
        Log::info("QV >> Admob:" + name + ":Displayed");
        Log::info("QV >> Admob:" + name + ":Displayed recorded an impression");
    });
    view.OnAdClicked = guarded([name](AdmobAdsManager&) { Log::info("QV >> Admob:" + name + " : Click."); });
    view.OnAdFullScreenContentOpened =
        guarded([name](AdmobAdsManager&) { Log::info("QV >> Admob:" + name + " : Opening."); });
    view.OnAdFullScreenContentClosed =
        guarded([name](AdmobAdsManager&) { Log::info("QV >> Admob:" + name + " : Closed."); });
    view.OnAdPaid = guarded([paidWhat](AdmobAdsManager&, const platform::AdValue& value) {
        Log::info(paidEventLine(paidWhat, value));
    });
}

// Small banner --------------------------------------------------------------------------------

void AdmobAdsManager::LoadSmallBanner() {
    if (!isAdmobInitialized || IsSmallBannerReady()) return;
    // A second call during a request stops here; otherwise LoadBannerAd would destroy the view
    // that is still waiting for its ad.
    if (smallBannerStatus == AdLoadingStatus::Loading || adsStatus == AdType::NoAds) return;
    if (!online()) return;
    Log::info("QV >> Admob:smallBanner:LoadRequest");
    // Set before the request goes out, so a result delivered during the call is not overwritten
    // with Loading. The offline return above comes earlier still and leaves the status as it was.
    smallBannerStatus = AdLoadingStatus::Loading;
    LoadBannerAd(ADMOB_ID.ADMOB_BANNER_AD_ID);
}

void AdmobAdsManager::LoadBannerAd(const std::string& ID) {
    // The old view is destroyed first, since overwriting the pointer alone would skip its Destroy
    // call.
    if (banner) DestroyBannerAd();
    banner = sdk().createBanner(ID, bannerSize, bannerPos);
    registerBannerEvents(*banner, true);
    // Not hidden: the banner shows at bannerPos as soon as its ad has loaded (unless a consent
    // panel is open).
    banner->LoadAd(CreateAdRequest());
    if (consentPanelOpen_) banner->Hide();
}

void AdmobAdsManager::ShowSmallBanner(AdPosition position) {
    if (!isAdmobBannerInitialized || !isAdmobInitialized || adsStatus == AdType::NoAds) return;
    if (consentPanelOpen_) return;
    try {
        if (!online()) return;
        Log::info("QV >> Admob:smallBanner:ShowCall");
        // Tests that the view exists, not that its ad has arrived, so a banner still loading can
        // also be shown and moved.
        if (banner) {
            // Hide, then show at the asked position: how the one banner moves between screens.
            Log::info("QV >> Admob:smallBanner:Hide Previous");
            banner->Hide();
            Log::info("QV >> Admob:smallBanner:WillDisplay");
            banner->Show();
            banner->SetPosition(position);
        } else {
            Log::info("QV >> Admob:smallBanner: No Ad Loaded");
            // The position asked for is not passed on: a banner made by this load starts at
            // bannerPos.
            LoadSmallBanner();
        }
    } catch (const std::exception& e) {
        // Exceptions derived from std::exception end here as a log line, so a banner failure does
        // not interrupt the screen that asked for it.
        Log::info(std::string("Small Banner Error: ") + e.what());
    }
}

void AdmobAdsManager::HideSmallBannerEvent() {
    if (!banner) return;
    Log::info("QV >> Admob:smallBanner:Hide");
    banner->Hide();
}

void AdmobAdsManager::DestroyBannerAd() {
    if (!banner) return;
    Log::info("QV >> Admob:smallBanner : Destroyed");
    banner->Destroy();
    // Clearing the pointer makes the null checks in the show, hide and destroy methods see that
    // there is no view.
    banner.reset();
}

// Medium rectangle ----------------------------------------------------------------------------

void AdmobAdsManager::LoadMediumBanner() {
    if (!isAdmobInitialized || IsMediumBannerReady()) return;
    // Same guard as for the small banner, but on its own status, so one banner loading does not
    // hold up the other.
    if (mediumBannerStatus == AdLoadingStatus::Loading || adsStatus == AdType::NoAds) return;
    if (!online()) return;
    Log::info("QV >> Admob:mediumBanner:LoadRequest");
    mediumBannerStatus = AdLoadingStatus::Loading;
    LoadMediumBannerAd(ADMOB_ID.ADMOB_MEDIUMBANNER_AD_ID);
}

void AdmobAdsManager::LoadMediumBannerAd(const std::string& ID) {
    if (mediumbanner) DestroyMediumBannerAd();
    // The size is fixed here, whereas the small banner takes its size from bannerSize.
    mediumbanner = sdk().createBanner(ID, platform::AdSize::MediumRectangle(), mediumBannerPos);
    registerBannerEvents(*mediumbanner, false);
    mediumbanner->LoadAd(CreateAdRequest());
    // Seen only after ShowMediumBanner.
    mediumbanner->Hide();
}

void AdmobAdsManager::ShowMediumBanner(AdPosition) {
    if (!isAdmobBannerInitialized || !isAdmobInitialized || adsStatus == AdType::NoAds) return;
    if (consentPanelOpen_) return;
    try {
        if (!online()) return;
        Log::info("QV >> Admob:MediumBanner:ShowCall");
        if (mediumbanner) {
            Log::info("QV >> Admob:MediumBanner:WillDisplay");
            // Undoes the Hide made at load time or by HideMediumBannerEvent; the same view is
            // reused without a new request.
            mediumbanner->Show();
            // Always where the scene put it, whatever the caller asked.
            mediumbanner->SetPosition(mediumBannerPos);
        } else {
            Log::info("QV >> Admob: MediumBanner: No Ad Loaded");
            LoadMediumBanner();
        }
    } catch (const std::exception& e) {
        Log::info(std::string("Medium Banner Error: ") + e.what());
    }
}

void AdmobAdsManager::HideMediumBannerEvent() {
    if (!mediumbanner) return;
    Log::info("QV >> Admob:mediumbanner:Hide");
    mediumbanner->Hide();
}

void AdmobAdsManager::DestroyMediumBannerAd() {
    if (!mediumbanner) return;
    Log::info("QV >> Admob: Medium Banner Ad Destroyed.");
    mediumbanner->Destroy();
    mediumbanner.reset();
}

}  // namespace ads
