#pragma once
// LoadInterstitial: requests an interstitial when it is disabled. It uses the MediationHandler
// on its own object, so it acts only where it sits beside the ad manager.
#include "ads/MediationHandler.h"
#include "platform/core/Component.h"

namespace ads {

class LoadInterstitial : public platform::Component {
  public:
    platform::Ref<MediationHandler> mediation;

    void Awake() override;
    void OnDisable() override;
};

}  // namespace ads
