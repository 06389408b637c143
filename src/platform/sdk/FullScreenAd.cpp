/*
 * Passes an ad's showing and destruction on to its AdSdk, and does neither once the ad is
 * destroyed or detached.
 */
#include "platform/sdk/FullScreenAd.h"

#include "platform/sdk/AdSdk.h"

namespace platform {

FullScreenAd::FullScreenAd(AdSdk* sdk, AdKind kind, int id, std::string unitId, bool personalised)
    : sdk_(sdk), kind_(kind), id_(id), unitId_(std::move(unitId)), personalised_(personalised) {}

void FullScreenAd::Destroy() {
    if (destroyed_) return;
    // Set before the SDK is told, so a nested Destroy() returns at once.
    destroyed_ = true;
    if (sdk_) sdk_->adDestroyed(*this);
}

void FullScreenAd::present(std::function<void(const Reward&)> onUserEarnedReward) {
    if (destroyed_ || !sdk_) return;
    sdk_->present(*this, std::move(onUserEarnedReward));
}

}  // namespace platform
