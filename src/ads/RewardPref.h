#pragma once
// RewardPref: bound to buttons that choose the reward of the next rewarded video.
#include "platform/core/Component.h"

namespace ads {

class RewardPref : public platform::Component {
  public:
    // Saves "Reward" := set.
    void RewardPrefSet(int set);
};

}  // namespace ads
