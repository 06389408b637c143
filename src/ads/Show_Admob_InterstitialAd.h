#pragma once
// Show_Admob_InterstitialAd: an interstitial when the screen it sits on opens (or a request
// for one if none is ready), and a request when it closes.
#include "ads/MediationHandler.h"
#include "platform/core/Component.h"

namespace ads {

class Show_Admob_InterstitialAd : public platform::Component {
  public:
    platform::Ref<MediationHandler> mediation;
    bool IsInterstitalLoad = false;  // no operation reads it
    bool Go = false;                 // set once the screen had to request an interstitial

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void ShowInterStitial();
};

}  // namespace ads
