#pragma once
// ShowMediumRectangle: the medium rectangle while the screen it sits on is open, when the
// screen is set to show it (`IsShowMedium`); it is hidden again when the screen closes.
#include "ads/MediationHandler.h"
#include "platform/core/Component.h"

namespace ads {

class ShowMediumRectangle : public platform::Component {
  public:
    platform::Ref<MediationHandler> mediation;
    bool IsShowMedium = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace ads
