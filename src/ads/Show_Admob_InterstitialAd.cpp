/*
 * Shows a ready interstitial on enabling, otherwise requests one and sets Go, which later lets
 * ShowInterStitial through; disabling requests another. Without a mediation object or a connection
 * nothing is shown or requested.
 */
#include "ads/Show_Admob_InterstitialAd.h"

#include "platform/device/Device.h"

namespace ads {

void Show_Admob_InterstitialAd::Awake() {
    mediation = MediationHandler::find();
}

void Show_Admob_InterstitialAd::OnEnable() {
    if (!mediation || !platform::Device::isOnline()) return;
    if (mediation->IsInterstitialAdReady()) {
        mediation->ShowInterstitial();
    } else {
        mediation->LoadInterstitial();
        Go = true;
    }
}

void Show_Admob_InterstitialAd::ShowInterStitial() {
    if (mediation && platform::Device::isOnline() && Go) mediation->ShowInterstitial();
}

void Show_Admob_InterstitialAd::OnDisable() {
    if (mediation && platform::Device::isOnline()) mediation->LoadInterstitial();
}

}  // namespace ads
