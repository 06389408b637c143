#pragma once
// BannerAdz: the small banner at the bottom of the screen while the screen it sits on is open.
// When enabled it shows a ready banner (online) or asks for one; when disabled it hides it.
// Without an ad handler it writes one line and leaves the screen as it is.
#include "ads/MediationHandler.h"
#include "platform/core/Component.h"

namespace ads {

class BannerAdz : public platform::Component {
  public:
    platform::Ref<MediationHandler> mediation;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace ads
