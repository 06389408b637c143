#pragma once
// CashCollecter: the stack of bills in the hub character's hands.
//
// Whenever it is enabled (each hub visit) it rebuilds the stack from the saved carried cash,
// one bill per started 50, and subscribes to TriggerManager's ticks: GetCash on each collect
// tick moves one bill of 50 from the waiting winnings (and the generator's pile) onto the
// stack; RemoveLast on each drop tick pays the top bill into the drop area the character
// stands in, or, when the hand is empty or the price paid, tries the purchase. Each tick's
// saving steps are committed together, so a crash never leaves a bill counted twice or lost.
//
// A bill always carries the full 50: waiting winnings of 30 still give one bill and leave
// -20 waiting. The stack's bills are children of the hand point at absolute heights
// count / 6 + 0.9, so they ride with the character.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace hub {

class CashCollecter : public platform::Component {
  public:
    using ObjectRef = platform::Ref<platform::GameObject>;

    static platform::Ref<CashCollecter> instance;  // set when created
    std::vector<ObjectRef> HandCashList;           // the stack, bottom first
    ObjectRef CashPrefeb;                          // the bill template
    ObjectRef CollectPoint;                        // the hand point; bills are its children
    float collector = 0;                           // kept from the scene; unused
    float TotalAmount = 0;                         // working copy of "TotalBonusCollected"
    float CollectedAmount = 0;                     // working copy of "CollectedCash"
    float cashprice = 50;                          // cash per bill
    bool Once = false;                             // kept from the scene; unused

    static constexpr float kHandHeight = 0.9f;
    static constexpr float kBillStep = 1.0f / 6.0f;

    CashCollecter() = default;
    CashCollecter(const CashCollecter& o) = default;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void GetCash();
    void RemoveLast();

    // What this visit moved, for the run report and the tests.
    int billsCollected() const { return billsCollected_; }
    int billsPaid() const { return billsPaid_; }

  private:
    void addBill();

    int billsCollected_ = 0;
    int billsPaid_ = 0;
};

}  // namespace hub
