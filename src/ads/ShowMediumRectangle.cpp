/*
 * Shows the medium banner at the bottom on enabling if the device is online, a banner is ready and
 * IsShowMedium is set; disabling hides it without checking that it was shown.
 */
#include "ads/ShowMediumRectangle.h"

#include "platform/device/Device.h"

namespace ads {

void ShowMediumRectangle::Awake() {
    mediation = MediationHandler::find();
}

void ShowMediumRectangle::OnEnable() {
    if (mediation && platform::Device::isOnline() && mediation->IsMediumBannerReady() && IsShowMedium)
        mediation->ShowMediumBanner(AdPosition::Bottom);
}

void ShowMediumRectangle::OnDisable() {
    if (mediation) mediation->HideMediumBannerEvent();
}

}  // namespace ads
