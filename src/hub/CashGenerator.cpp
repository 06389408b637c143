#include "hub/CashGenerator.h"

#include <algorithm>
#include <climits>

#include "ads/MediationHandler.h"
#include "game/SavedKeys.h"
#include "hub/HubCounters.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/NumberText.h"
#include "platform/ui/Text.h"

namespace hub {

using platform::PlayerPrefs;

platform::Ref<CashGenerator> CashGenerator::instance;

void CashGenerator::Awake() {
    instance = this;
    mediation = ads::MediationHandler::find();
}

void CashGenerator::Start() {
    if (mediation) {
        mediation->hideSmallBanner();
        if (platform::Device::isOnline() && mediation->IsSmallBannerReady())
            mediation->ShowSmallBanner(ads::AdPosition::Top);
    }
    CashCalculate();
    // The sequence's first step runs now, while NewStack is still what it was.
    if (!DoGenerating) StartCoroutine(PileUp());
    NewStack = std::min(Cashlevel / static_cast<int>(CashListValue), kMaxBillsDrawn);
}

namespace {

// A saved amount as a whole number for the labels; a damaged save may hold one no int holds.
int whole(float amount) {
    if (!(amount > 0)) return 0;
    return amount >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(amount);
}

}  // namespace

int CashGenerator::CashCalculate() {
    Cashlevel = whole(PlayerPrefs::GetFloat(game::keys::kTotalBonusCollected));
    if (LevelCash) LevelCash->text = platform::toText(Cashlevel);
    CashCollected = whole(PlayerPrefs::GetFloat(game::keys::kCollectedCash));
    if (CollectedCash) CollectedCash->text = platform::toText(CashCollected);
    return CashCollected;
}

platform::Sequence CashGenerator::PileUp() {
    for (;;) {
        if (IsWorking) addBill();
        if (static_cast<int>(Cashlist.size()) >= NewStack)
            IsWorking = false;
        else if (!DoGenerating)
            IsWorking = true;
        co_await platform::NextFrame{};
    }
}

void CashGenerator::addBill() {
    if (!Cashprefeb) return;
    const int n = static_cast<int>(Cashlist.size());
    platform::GameObject& bill = world().instantiate(*Cashprefeb);
    bill.SetActive(true);  // the template itself stays hidden
    // A copy without a parent, at the template's own place and turn.
    bill.transform().setPosition(Cashprefeb->transform().position());
    bill.transform().setRotation(Cashprefeb->transform().rotation());
    if (n < kPlacedBills && Exitpoint) {
        platform::Vec3 anchor = Exitpoint->transform().position();
        float x = anchor.x + kColumnStep * static_cast<float>((n / StackCount) % kColumns);
        float y = static_cast<float>(n % StackCount) * kLayerStep;  // a world height, not from the anchor
        float z = anchor.z + kRowStep * static_cast<float>(n / kRowLength);
        bill.transform().setPosition({x, y, z});
    }
    temp = &bill;
    Cashlist.push_back(&bill);
}

void CashGenerator::RemoveGeneratedLast() {
    if (Cashlist.empty()) return;
    if (platform::GameObject* last = Cashlist.back()) world().destroy(*last);
    Cashlist.pop_back();
    DoGenerating = true;
}

}  // namespace hub
