#pragma once
// RewardedLoadingAds: the loading panel in front of a rewarded video. The saved "Reward" (set
// by the button that opened the panel) picks which of the four rewards the video grants.
//
// When enabled online it requests a rewarded ad if none is ready and runs its bar; with an ad
// ready it starts the video at once and hides. When the bar completes the video is shown if
// it is ready by then. Offline it hides at once. A "Reward" outside 1..4 grants nothing: the
// bar still runs out and the panel hides, so it is never left open with nothing to end it.
#include "ads/LoadingBar.h"
#include "ads/MediationHandler.h"
#include "platform/core/Component.h"

namespace ads {

class RewardedLoadingAds : public platform::Component {
  public:
    static platform::Ref<RewardedLoadingAds> ins;
    platform::Ref<platform::Slider> SliderBar;
    platform::Ref<platform::Text> loadingTxt;
    float Loading_Time = kDefaultLoadingTime;
    platform::Ref<MediationHandler> mediation;
    bool once = false;

    void OnEnable() override;
    void LateUpdate() override;
    // Bound to buttons: the reward of the next video.
    void setvalue(int value);

    // The reward number's dispatcher of RewardedVideoAdz, if any; false for numbers outside 1..4.
    static bool dispatch(int reward);
    static bool isReward(int reward) { return reward >= 1 && reward <= 4; }

  private:
    void finish();
};

}  // namespace ads
