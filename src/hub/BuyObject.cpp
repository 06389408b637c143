/*
 * Keeps one building's remaining price and paid fraction in step between the component, its
 * widgets and PlayerPrefs. Awake has to run before Start, because it keeps the scene's price
 * before UpdatePref overwrites Cost. After that CashCollecter lowers Cost and sets the fill,
 * EvaluateValue saves both, and OnBuy turns a full fill into a purchase. The paid fraction has no
 * field of its own: the progress image holds it.
 */
#include "hub/BuyObject.h"

#include <string>

#include "analytics/EventCatalogue.h"
#include "game/SavedKeys.h"
#include "hub/HubCounters.h"
#include "hub/SGameManager.h"
#include "platform/anim/Tween.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/NumberText.h"
#include "platform/ui/Text.h"

namespace hub {

using platform::PlayerPrefs;
namespace keys = game::keys;

void BuyObject::Awake() {
    scenePrice_ = Cost;
}

// Without an image this reads 0, so OnBuy returns at its first check.
float BuyObject::fill() const {
    return ProgressImage ? ProgressImage->fillAmount.value() : 0.0f;
}

void BuyObject::setFill(float f) {
    if (ProgressImage) ProgressImage->fillAmount = f;
}

// The saved payment of the building on sale, as far as it can be true of a price of `price`:
// a remaining price of 0 (none, or all paid) up to the price, a fill of 0 to 1. Another value
// (a damaged save, or a price lowered by a new hub file) is one error line, and the payment
// starts afresh at the full price.
bool BuyObject::savedPaymentFits() const {
    const float cost = PlayerPrefs::GetFloat(keys::kCost);
    const float progress = PlayerPrefs::GetFloat(keys::kProgress);
    // With a price of 200, a saved cost of 250 is refused. A NaN fails these comparisons too and
    // ends in the error branch.
    if (cost >= 0 && cost <= scenePrice_ && progress >= 0 && progress <= 1) return true;
    platform::Log::error("hub: the saved payment (\"Cost\" " + platform::toText(cost) + ", \"Progress\" " +
                         platform::toText(progress) + ") does not fit " + gameObject().name + "'s price of " +
                         platform::toText(scenePrice_) + "; it starts at the full price");
    return false;
}

void BuyObject::Start() {
    // Has to come before the restore below, since UpdatePref takes a nonzero saved price as it
    // stands.
    if (!savedPaymentFits()) {
        // Both keys are reset in one transaction, so an old fill is never stored beside a cleared
        // price.
        platform::Store::Transaction tx(PlayerPrefs::store());
        PlayerPrefs::SetFloat(keys::kCost, 0);
        PlayerPrefs::SetFloat(keys::kProgress, 0);
    }
    setFill(PlayerPrefs::GetFloat(keys::kProgress));
    UpdatePref();
    analytics::sendEvent(analytics::GameEvent::StartCashLevel, HubCounters::dropUnlock());
}

void BuyObject::UpdatePref() {
    const float saved = PlayerPrefs::GetFloat(keys::kCost);
    InitialCost = scenePrice_;
    // A saved 0 can mean nothing paid or everything paid, and only the progress tells them apart.
    // For a price of 200: a saved 150 gives 150, 0 with progress 1 gives 0, and 0 with progress 0
    // gives 200.
    if (saved != 0) {
        Cost = saved;
    } else if (PlayerPrefs::GetFloat(keys::kProgress) >= 1) {
        Cost = 0;  // paid and waiting for the purchase
    } else {
        Cost = scenePrice_;
    }
    if (CostText) CostText->text = platform::toText(Cost);
}

// Writes what the component holds now, so the caller must set Cost and the fill first, as
// CashCollecter::RemoveLast does.
void BuyObject::EvaluateValue() {
    PlayerPrefs::SetFloat(keys::kCost, Cost);
    PlayerPrefs::SetFloat(keys::kProgress, fill());
    // The cast drops a fraction from the label only; the saved price keeps it.
    if (CostText) CostText->text = platform::toText(static_cast<int>(Cost));
}

void BuyObject::OnBuy(float /*CashAmount*/) {
    // RemoveLast calls this on every tick that cannot take a bill, so an unfinished payment has to
    // pass through here without effect.
    if (fill() < 1) return;
    SGameManager* hubManager = SGameManager::instance;
    bool opensNext = false, opensSociety = false;
    // Read before the transaction moves the saved index on, so the events, the log line and
    // recordPurchase all name the building just bought.
    const int bought = HubCounters::dropUnlock();
    {
        platform::Store::Transaction tx(PlayerPrefs::store());
        PlayerPrefs::SetFloat(keys::kProgress, 0);
        PlayerPrefs::SetFloat(keys::kCost, 0);
        setFill(0);
        if (CostText) CostText->text = platform::toText(0);
        platform::Device::vibrate();
        if (BuyObj) {
            BuyObj->SetActive(true);
            platform::Tween::scale(*BuyObj, platform::Vec3::one(), kPopDuration)
                .setEase(platform::EaseType::OutElastic);
        }
        if (Particle) Particle->SetActive(true);
        gameObject().SetActive(false);
        PlayerPrefs::SetFloat(keys::kUpgradeCash, kUpgradeCash);
        // The first key holds the latest grant and the second the running sum: 300 saved before
        // becomes 400.
        const float total =
            PlayerPrefs::GetFloat(keys::kTotalUpgradeCash) + PlayerPrefs::GetFloat(keys::kUpgradeCash);
        PlayerPrefs::SetFloat(keys::kTotalUpgradeCash, total);
        if (hubManager && hubManager->WorkshopCash) hubManager->WorkshopCash->text = platform::toText(total);
        // A refused event is one error line; the purchase's saving steps go on regardless.
        analytics::sendEvent(analytics::GameEvent::SuccessCashLevel, bought);
        analytics::sendEvent(analytics::GameEvent::NextCashLevel, bought);
        // Buying area 13 saves 14 and opens it; buying area 14 leaves the index alone and sets the
        // completed flag instead.
        if (bought < kLastDropArea) {
            PlayerPrefs::SetInt(keys::kDropUnlock, bought + 1);
            opensNext = true;
        } else {
            PlayerPrefs::SetInt(keys::kHubCompleted, 1);
        }
        if (IsLast && hubManager) {
            const int societies = hubManager->societyCount();
            const int society = HubCounters::societyUnlock(societies);
            // With three societies, 0 moves to 1 and 1 to 2, while 2 is the last and stays.
            if (society < societies - 1) {
                PlayerPrefs::SetInt(keys::kSocietyUnlock, society + 1);
                opensSociety = true;
            }
        }
    }
    platform::Log::info("hub: bought building " + std::to_string(bought) + ", " +
                        platform::toText(PlayerPrefs::GetFloat(keys::kTotalUpgradeCash)) + " upgrade cash");
    // The purchase is already stored by now, so without a hub manager only the scene updates are
    // left out. They run after the block because the indexes they show were written in it.
    if (!hubManager) return;
    hubManager->recordPurchase(bought);
    if (opensNext) hubManager->UpdateDropable();
    if (opensSociety) hubManager->UpdateSocieties();
    if (bought == kLastDropArea) hubManager->showCompleted();
}

}  // namespace hub
