/*
 * Ties the small banner to this component's enabled state, using the handler that Awake looked up
 * once.
 */
#include "ads/BannerAdz.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"

namespace ads {

void BannerAdz::Awake() {
    mediation = MediationHandler::find();
}

void BannerAdz::OnEnable() {
    if (!mediation) {
        platform::Log::info("BannerAdz: no ad handler on " + gameObject().name + ", no banner");
        return;
    }
    // A banner that is ready while offline matches neither branch and is not shown, whereas one
    // not ready is requested even offline.
    if (platform::Device::isOnline() && mediation->IsSmallBannerReady())
        mediation->ShowSmallBanner(AdPosition::Bottom);
    else if (!mediation->IsSmallBannerReady())
        mediation->LoadSmallBanner();
}

void BannerAdz::OnDisable() {
    if (mediation) mediation->hideSmallBanner();
}

}  // namespace ads
