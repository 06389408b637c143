/*
 * Moves cash bill by bill from the waiting winnings to the character's hands and on into a
 * building's price. OnEnable loads both amounts through HubCounters, which evens out damaged
 * values; from then on the members lead and each tick that moves a bill writes them back. Paying
 * and buying happen on separate ticks: RemoveLast either takes one bill or calls OnBuy, never
 * both.
 */
#include "hub/CashCollecter.h"

#include "game/SavedKeys.h"
#include "hub/BuyObject.h"
#include "hub/CashGenerator.h"
#include "hub/HubCounters.h"
#include "hub/TriggerManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/NumberText.h"
#include "platform/ui/Text.h"

namespace hub {

using platform::PlayerPrefs;

platform::Ref<CashCollecter> CashCollecter::instance;

namespace {

void setLabel(const CashGenerator::TextRef& label, float amount) {
    if (label) label->text = platform::toText(amount);
}

}  // namespace

void CashCollecter::Awake() {
    instance = this;
}

void CashCollecter::OnEnable() {
    TotalAmount = HubCounters::cash(game::keys::kTotalBonusCollected, cashprice);
    CollectedAmount = HubCounters::cash(game::keys::kCollectedCash, cashprice);
    TriggerManager::OnCashCollect.subscribe(*this, [this] { GetCash(); });
    TriggerManager::OnCashDrop.subscribe(*this, [this] { RemoveLast(); });
    // The stack is rebuilt from the save, not added to what a previous enable left.
    for (ObjectRef& bill : HandCashList)
        if (bill) world().destroy(*bill);
    HandCashList.clear();
    if (cashprice > 0)
        for (int i = HubCounters::billsDrawn(CollectedAmount, cashprice); i > 0; --i) addBill();
}

void CashCollecter::OnDisable() {
    // CashEvent appends without looking for duplicates, so a subscription left here would make the
    // next enable move two bills per tick.
    TriggerManager::OnCashCollect.unsubscribe(*this);
    TriggerManager::OnCashDrop.unsubscribe(*this);
}

void CashCollecter::addBill() {
    if (!CashPrefeb || !CollectPoint) return;
    const float below = static_cast<float>(HandCashList.size());
    platform::GameObject& bill = world().instantiate(*CashPrefeb, CollectPoint.get());
    bill.SetActive(true);  // the template itself stays hidden
    platform::Vec3 hand = CollectPoint->transform().position();
    // The count is taken before the new bill joins the list: with two bills held, the third sits
    // at 2/6 + 0.9, about 1.23. Only x and z come from the hand point.
    bill.transform().setPosition({hand.x, below * kBillStep + kHandHeight, hand.z});
    HandCashList.push_back(&bill);
}

void CashCollecter::GetCash() {
    // With a bill of 50, 30 waiting gives nothing, while 100 gives two bills and leaves 0. The
    // negated test stops a NaN as well.
    if (!(TotalAmount >= cashprice)) return;  // whole bills only (a damaged save may hold less)
    addBill();
    CashGenerator* generator = CashGenerator::instance;
    CollectedAmount += cashprice;
    if (generator) setLabel(generator->CollectedCash, CollectedAmount);
    TotalAmount -= cashprice;
    {
        platform::Store::Transaction tx(PlayerPrefs::store());
        PlayerPrefs::SetFloat(game::keys::kTotalBonusCollected, TotalAmount);
        PlayerPrefs::SetFloat(game::keys::kCollectedCash, CollectedAmount);
    }
    ++billsCollected_;
    platform::Log::info("hub: picked up a bill, " + platform::toText(TotalAmount) + " waiting, " +
                        platform::toText(CollectedAmount) + " in hand");
    if (generator) {
        setLabel(generator->LevelCash, TotalAmount);
        generator->RemoveGeneratedLast();
    }
}

void CashCollecter::RemoveLast() {
    BuyObject* target = TriggerManager::ObjectToBuy;
    // With no area to pay into, the drop ends here and the bills stay in hand.
    if (!target) {
        if (TriggerManager* sensor = TriggerManager::instance) sensor->IsDropping = false;
        return;
    }
    if (!HandCashList.empty() && CollectedAmount >= cashprice && target->Cost > 0) {
        if (platform::GameObject* top = HandCashList.back()) world().destroy(*top);
        HandCashList.pop_back();
        // Stays open until the return, so the price and progress that EvaluateValue writes are
        // committed with the reduced hand.
        platform::Store::Transaction tx(PlayerPrefs::store());
        CollectedAmount -= cashprice;
        PlayerPrefs::SetFloat(game::keys::kCollectedCash, CollectedAmount);
        target->Cost -= cashprice;
        // Cost must be lowered first. For a price of 200 with 150 to go, one bill of 50 leaves 100
        // and gives a fill of (200 - 100) / 200 = 0.5.
        target->setFill((target->InitialCost - target->Cost) / target->InitialCost);
        if (CashGenerator* generator = CashGenerator::instance)
            setLabel(generator->CollectedCash, CollectedAmount);
        target->EvaluateValue();
        ++billsPaid_;
        platform::Log::info("hub: paid a bill into " + target->gameObject().name + ", " +
                            platform::toText(target->Cost) + " to go, " + platform::toText(CollectedAmount) +
                            " in hand");
        return;
    }
    // Reached when the hand holds no full bill or nothing is left to pay. OnBuy itself decides by
    // the fill whether this is a purchase.
    if (TriggerManager* sensor = TriggerManager::instance) sensor->IsDropping = false;
    target->OnBuy(0);
}

}  // namespace hub
