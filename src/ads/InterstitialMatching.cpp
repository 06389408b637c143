/*
 * Leads from a loading bar to the pressNext or pressRun hook, with an interstitial tried in
 * between when online. OnEnable picks the bar speed, or moves on at once offline; LateUpdate steps
 * the bar until it completes and then schedules the hook. Both paths set once, which stops
 * LateUpdate, and movedOn_.
 */
#include "ads/InterstitialMatching.h"

#include "platform/core/GameObject.h"
#include "platform/device/Device.h"

namespace ads {

platform::Ref<InterstitialMatching> InterstitialMatching::ins;
std::function<void()> InterstitialMatching::pressNext;
std::function<void()> InterstitialMatching::pressRun;

void InterstitialMatching::OnEnable() {
    if (movedOn_) {
        gameObject().SetActive(false);
        return;
    }
    ins = this;
    platform::Time::setTimeScale(1);
    mediation = MediationHandler::find();
    if (platform::Device::isOnline()) {
        once = false;
        if (mediation && !mediation->IsInterstitialAdReady()) {
            // The bar runs at its current speed until the ad manager raises it.
            mediation->LoadInterstitial();
            return;
        }
        Loading_Time = kReadySpeed;
        return;
    }
    // Offline: no bar and no ad; the game moves on at once.
    once = true;
    // Set before the hook runs, so a hook that opens this panel again finds it already spent.
    movedOn_ = true;
    gameObject().SetActive(false);
    if (Game1 && pressNext) pressNext();
    if (Game2 && pressRun) pressRun();
}

void InterstitialMatching::LateUpdate() {
    if (once) return;
    // On a 0..1 slider the ready speed 9 adds 0.9 per second, filling an empty bar in about 1.1 s;
    // the default 1.2 takes about 8.3 s. Without a slider the step reports complete on the first
    // frame.
    if (!stepLoadingBar(SliderBar.get(), loadingTxt.get(), Loading_Time)) return;
    once = true;
    movedOn_ = true;
    const bool showAd = mediation && platform::Device::isOnline();
    if (Game1) {
        if (showAd) mediation->ShowInterstitial();
        INVOKE_OWN(Delay, kMoveOnDelay);
    }
    if (Game2) {
        if (showAd) mediation->ShowInterstitial();
        INVOKE_OWN(DelayG, kMoveOnDelay);
    }
    resetLoadingBar(SliderBar.get(), loadingTxt.get());
    Loading_Time = kDefaultLoadingTime;
    gameObject().SetActive(false);
}

void InterstitialMatching::DelayG() {
    if (pressRun) pressRun();
}

void InterstitialMatching::Delay() {
    if (pressNext) pressNext();
}

}  // namespace ads
