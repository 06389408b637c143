/*
 * Saves the reward number as given; RewardedLoadingAds::dispatch later ignores values outside
 * 1..4.
 */
#include "ads/RewardPref.h"

#include "game/SavedKeys.h"
#include "platform/store/PlayerPrefs.h"

namespace ads {

void RewardPref::RewardPrefSet(int set) {
    platform::PlayerPrefs::SetInt(game::keys::kReward, set);
}

}  // namespace ads
