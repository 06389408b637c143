#pragma once
// RewardedVideoAdz: the reward dispatcher. Each GiveReward* shows the ready rewarded video
// with one reward action, which runs once when the video has been watched to the end:
//   GiveReward  -> MultiplierReward (the needle's bonus multiplier)
//   GiveReward1 -> UpgradeProperty  (a free character upgrade)
//   GiveReward2 -> Nos              (the racer's speed boost)
//   GiveReward3 -> GiveNewPlayer    (the multiplier panel)
// The actions reach the other subsystems through hooks the scene binds to their shared
// instances; an action whose dispatcher is gone (a reload while the video ran) does nothing.
#include <functional>

#include "ads/MediationHandler.h"
#include "platform/core/Component.h"

namespace ads {

class RewardedVideoAdz : public platform::Component {
  public:
    static platform::Ref<RewardedVideoAdz> ins;
    platform::Ref<MediationHandler> mediation;

    // The rewards, bound by the scene: NeddleTrigger::OnPressReward,
    // UpgradeCharacter::OnVideoUpgrade, GameManager::OnPressNos, GameManager::ShowMultiplierPanel
    // on their shared instances.
    static std::function<void()> multiplierReward;
    static std::function<void()> upgradeReward;
    static std::function<void()> boostReward;
    static std::function<void()> newPlayerReward;

    void Awake() override;

    void GiveReward();
    void GiveReward1();
    void GiveReward2();
    void GiveReward3();

    void MultiplierReward();
    void UpgradeProperty();
    void Nos();
    void GiveNewPlayer();

    int rewardsGranted() const { return granted_; }

  private:
    void show(void (RewardedVideoAdz::*action)());
    int granted_ = 0;
};

}  // namespace ads
