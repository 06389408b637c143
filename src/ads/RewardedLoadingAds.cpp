#include "ads/RewardedLoadingAds.h"

#include "ads/RewardedVideoAdz.h"
#include "game/SavedKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/store/PlayerPrefs.h"

namespace ads {

platform::Ref<RewardedLoadingAds> RewardedLoadingAds::ins;

namespace {
int savedReward() {
    return platform::PlayerPrefs::GetInt(game::keys::kReward);
}
}  // namespace

bool RewardedLoadingAds::dispatch(int reward) {
    RewardedVideoAdz* adz = RewardedVideoAdz::ins.get();
    if (!adz || !isReward(reward)) return false;
    switch (reward) {
        case 1:
            adz->GiveReward();
            break;
        case 2:
            adz->GiveReward1();
            break;
        case 3:
            adz->GiveReward2();
            break;
        case 4:
            adz->GiveReward3();
            break;
    }
    return true;
}

void RewardedLoadingAds::OnEnable() {
    ins = this;
    platform::Time::setTimeScale(1);
    mediation = MediationHandler::find();
    if (!platform::Device::isOnline()) {
        once = true;
        gameObject().SetActive(false);
        return;
    }
    platform::Log::info("ENTER??");
    once = false;
    if (!mediation || !mediation->IsRewardedAdReady()) {
        if (mediation) mediation->LoadRewardedVideo();
        return;  // the bar runs
    }
    // An ad is ready now: the video starts at once, without a bar.
    dispatch(savedReward());
    once = true;
    gameObject().SetActive(false);
}

void RewardedLoadingAds::LateUpdate() {
    if (once) return;
    // A reward outside 1..4 (none chosen, or a damaged save) grants nothing, but the bar still
    // runs out so the panel closes.
    if (!stepLoadingBar(SliderBar.get(), loadingTxt.get(), Loading_Time)) return;
    if (mediation && platform::Device::isOnline()) dispatch(savedReward());
    finish();
}

void RewardedLoadingAds::finish() {
    once = true;
    gameObject().SetActive(false);
    resetLoadingBar(SliderBar.get(), loadingTxt.get());
    Loading_Time = kDefaultLoadingTime;
}

void RewardedLoadingAds::setvalue(int value) {
    platform::PlayerPrefs::SetInt(game::keys::kReward, value);
}

}  // namespace ads
