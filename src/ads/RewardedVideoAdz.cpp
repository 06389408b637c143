/*
 * Pairs each GiveReward method with a reward action and hands that action to the ad handler
 * through show. The handler calls back once the reward is earned, and the action then counts the
 * grant and runs its hook. Awake must have run first, since it publishes ins and finds the
 * handler.
 */
#include "ads/RewardedVideoAdz.h"

#include "platform/device/Device.h"

namespace ads {

platform::Ref<RewardedVideoAdz> RewardedVideoAdz::ins;
std::function<void()> RewardedVideoAdz::multiplierReward;
std::function<void()> RewardedVideoAdz::upgradeReward;
std::function<void()> RewardedVideoAdz::boostReward;
std::function<void()> RewardedVideoAdz::newPlayerReward;

void RewardedVideoAdz::Awake() {
    ins = this;
    mediation = MediationHandler::find();
}

void RewardedVideoAdz::show(void (RewardedVideoAdz::*action)()) {
    // With no ad ready the call is dropped: nothing is loaded or queued here, and the caller is
    // not told.
    if (!mediation || !platform::Device::isOnline() || !mediation->IsRewardedAdReady()) return;
    // Bound to this component through a handle: once it is gone the reward reaches nothing.
    mediation->ShowRewardedVideo([self = platform::Ref<RewardedVideoAdz>(this), action] {
        if (self) (self.get()->*action)();
    });
}

void RewardedVideoAdz::GiveReward() {
    show(&RewardedVideoAdz::MultiplierReward);
}
void RewardedVideoAdz::GiveReward1() {
    show(&RewardedVideoAdz::UpgradeProperty);
}
void RewardedVideoAdz::GiveReward2() {
    show(&RewardedVideoAdz::Nos);
}
void RewardedVideoAdz::GiveReward3() {
    show(&RewardedVideoAdz::GiveNewPlayer);
}

void RewardedVideoAdz::MultiplierReward() {
    // Counted even with no hook bound, so rewardsGranted tells how many actions ran, not how many
    // took effect.
    ++granted_;
    if (multiplierReward) multiplierReward();
}
void RewardedVideoAdz::UpgradeProperty() {
    ++granted_;
    if (upgradeReward) upgradeReward();
}
void RewardedVideoAdz::Nos() {
    ++granted_;
    if (boostReward) boostReward();
}
void RewardedVideoAdz::GiveNewPlayer() {
    ++granted_;
    if (newPlayerReward) newPlayerReward();
}

}  // namespace ads
