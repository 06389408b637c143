/*
 * Asks the handler on the same object for an interstitial on being disabled, skipping it offline
 * or without a handler.
 */
#include "ads/LoadInterstitial.h"

#include "platform/core/GameObject.h"
#include "platform/device/Device.h"

namespace ads {

void LoadInterstitial::Awake() {
    mediation = gameObject().GetComponent<MediationHandler>();
}

void LoadInterstitial::OnDisable() {
    if (mediation && platform::Device::isOnline()) mediation->LoadInterstitial();
}

}  // namespace ads
