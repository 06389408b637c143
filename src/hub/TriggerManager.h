#pragma once
// TriggerManager: the hub character's zone sensor and the hub's 0.1 s cash tick.
//
// Every physics step in which the character stays in a volume tagged "CollectArea" it sets
// IsCollecting (and switches the character to the cash-carrying animations for the rest of
// the visit); in a volume tagged "DropArea" it sets IsDropping and points ObjectToBuy at that
// area's BuyObject. Leaving clears them. A timed sequence started before its first frame
// then raises, every 0.1 s of game time, OnCashCollect while collecting and OnCashDrop while
// dropping (both in the same tick when the character stands in both zones), so bills move at
// up to ten a second each way. CashCollecter subscribes to both events.
#include "hub/CashEvent.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace platform {
class Collider;
}

namespace hub {

class BuyObject;

class TriggerManager : public platform::Component {
  public:
    // The callback types of the two events: no arguments, nothing returned.
    using OnCollectArea = CashEvent::Callback;
    using OnDropArea = CashEvent::Callback;

    static platform::Ref<TriggerManager> instance;  // set before its first frame
    static CashEvent OnCashCollect;                 // raised on every collect tick
    static CashEvent OnCashDrop;                    // raised on every drop tick
    // The BuyObject of the drop area the character stands in; none outside.
    static platform::Ref<BuyObject> ObjectToBuy;

    bool IsCollecting = false;   // inside a collect area
    bool IsDropping = false;     // inside a drop area, and paying is possible
    bool isDroppingNew = false;  // kept from the scene; no behaviour uses it

    static constexpr float kTickInterval = 0.1f;
    static constexpr const char* kCollectTag = "CollectArea";
    static constexpr const char* kDropTag = "DropArea";

    TriggerManager() = default;
    TriggerManager(const TriggerManager& o)
        : Component(o),
          IsCollecting(o.IsCollecting),
          IsDropping(o.IsDropping),
          isDroppingNew(o.isDroppingNew) {}

    void Start() override;
    // Writes where the character steps in, for the debug log.
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerStay(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

    // Ticks run so far, for tests.
    int ticks() const { return ticks_; }

  private:
    platform::Sequence Tick();
    int ticks_ = 0;
};

}  // namespace hub
