#include "standings/NeddleTrigger.h"

#include <cmath>
#include <string_view>

#include "analytics/EventCatalogue.h"
#include "game/GameManager.h"
#include "game/SavedKeys.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Tween.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/NumberText.h"
#include "platform/ui/Text.h"

namespace standings {

using platform::PlayerPrefs;

platform::Ref<NeddleTrigger> NeddleTrigger::Instance;

namespace {

// The dial's zones, tested in this order; the first tag that matches counts.
struct Zone {
    std::string_view tag;
    float multiplier;
};
constexpr Zone kZones[] = {
    {.tag = "2x", .multiplier = 2}, {.tag = "3x", .multiplier = 3}, {.tag = "4x", .multiplier = 4},
    {.tag = "5x", .multiplier = 5}, {.tag = "6x", .multiplier = 6},
};

constexpr float kRewardScale = 1.2f;
constexpr float kRewardScaleTime = 0.5f;

}  // namespace

float NeddleTrigger::zoneValue(const std::string& tag) {
    for (const Zone& z : kZones)
        if (tag == z.tag) return z.multiplier;
    return 0;
}

void NeddleTrigger::OnEnable() {
    Instance = this;
}

void NeddleTrigger::Start() {
    PlayerPrefs::SetFloat(game::keys::kBonusCollected, game::kRaceBonus);
    Bonus = PlayerPrefs::GetFloat(game::keys::kBonusCollected);
}

void NeddleTrigger::OnTriggerEnter2D(platform::Collider2D& other) {
    // Once claimed, the needle has stopped: a zone it still touches changes neither the claimed
    // multiplier nor what the panel shows.
    if (rewardTaken_) return;
    const float value = zoneValue(other.gameObject().tag);
    if (value == 0) return;
    Multiplier = value;
    Calculate = Bonus * Multiplier;
    if (MultiplierText) MultiplierText->text = platform::toText(Calculate);
}

void NeddleTrigger::OnPressReward() {
    if (rewardTaken_) {
        platform::Log::info("NeddleTrigger: the reward of this panel was already taken");
        return;
    }
    rewardTaken_ = true;
    if (_animator) _animator->setEnabled(false);
    {
        // The multiplied bonus and its payment are saved together: never one without the other.
        platform::Store::Transaction tx(PlayerPrefs::store());
        PlayerPrefs::SetFloat(game::keys::kBonusCollected,
                              PlayerPrefs::GetFloat(game::keys::kBonusCollected) * Multiplier);
        PlayerPrefs::SetFloat(game::keys::kTotalBonusCollected,
                              PlayerPrefs::GetFloat(game::keys::kTotalBonusCollected) +
                                  PlayerPrefs::GetFloat(game::keys::kBonusCollected));
    }
    CoinChecker = true;
    if (Buttons) Buttons->SetActive(false);
    // The service refuses this name (it starts with a digit): the claim writes one error line
    // and is saved in full all the same.
    analytics::sendEvent(analytics::GameEvent::TwoXReward);
}

void NeddleTrigger::Update() {
    if (CoinChecker) CoinCounter();
}

void NeddleTrigger::CoinCounter() {
    if (RewardImage) RewardImage->SetActive(true);
    const int shown = static_cast<int>(std::floor(totalcoinchecker + kCountUpLead));
    if (totalcoinchecker < 100) {
        totalcoinchecker += platform::Time::deltaTime() * kCountUpRate;
        if (DisplayReward) DisplayReward->text = platform::toText(shown);
        return;
    }
    CoinChecker = false;
    if (DisplayReward) {
        DisplayReward->text = platform::toText(PlayerPrefs::GetFloat(game::keys::kBonusCollected));
        platform::Tween::scale(DisplayReward->gameObject(), {kRewardScale, kRewardScale, kRewardScale},
                               kRewardScaleTime)
            .setDelay(0)
            .setEase(platform::EaseType::OutElastic);
    }
    INVOKE_OWN(HidePanel, kHideDelay);
}

void NeddleTrigger::HidePanel() {
    game::GameManager* gm = game::GameManager::Instance.get();
    if (!gm) {
        platform::Log::error("NeddleTrigger: no race to move on from");
        return;
    }
    if (gm->MultiplierPanel) gm->MultiplierPanel->SetActive(false);
    gm->OnPressNext();
}

}  // namespace standings
