#pragma once
// BuyObject: one drop area of the hub, where carried bills pay off the price of a building.
//
// The hub manager opens one drop area at a time (collider and component on). When it starts
// it shows the saved paid fraction and restores the remaining price; each paid bill lowers
// `Cost` by 50 and saves the remaining price and the fill ("Cost", "Progress"); once the fill
// is full the next drop tick buys the building (OnBuy): it pops up, the player earns 100
// upgrade cash, the analytics events are logged and the hub manager opens the next area
// (and, after a society's last building, the next society).
//
// Mended against the naive rules:
//   - a saved "Cost" of 0 with "Progress" 1 is a price paid and waiting: it stays paid (Cost
//     0), so the next drop tick buys, with or without bills, and nothing is paid twice;
//   - the fill is always measured against the building's own (scene) price, so a half-paid
//     area restored after a restart goes on rising from where it was;
//   - the purchase clears the fill with "Progress", so a bought area is never bought again;
//   - the purchase's saving steps are committed together: a crash never grants the upgrade
//     cash without the building or the other way round;
//   - after the last drop area (14) nothing more opens; "HubCompleted" records it.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {
class Text;
class Image;
}  // namespace platform

namespace hub {

class BuyObject : public platform::Component {
  public:
    using ObjectRef = platform::Ref<platform::GameObject>;

    float InitialCost = 0;                   // the price the fill is measured against
    float Cost = 0;                          // remaining price; the scene sets the building's full price
    float UpgradeMoney = 0;                  // kept from the scene; unused
    platform::Ref<platform::Text> CostText;  // shows the remaining price
    platform::Ref<platform::Image> ProgressImage;  // its fill shows the paid fraction
    platform::Ref<platform::Image> LockImage;      // kept from the scene; unused
    ObjectRef BuyObj;                              // the building shown when bought
    ObjectRef Particle;                            // the purchase effect
    bool IsLast = false;                           // the last building of its society

    // Upgrade cash granted for one building.
    static constexpr float kUpgradeCash = 100;
    static constexpr float kPopDuration = 0.2f;

    BuyObject() = default;
    BuyObject(const BuyObject& o) = default;

    void Awake() override;
    void Start() override;

    // Restores the remaining price (see the notes above) and shows it.
    void UpdatePref();
    // Buys the building when the fill is full (the argument is not used).
    void OnBuy(float CashAmount);
    // Saves and shows the remaining price and the fill.
    void EvaluateValue();

    float fill() const;
    void setFill(float f);
    // The building's own price, as the scene set it.
    float scenePrice() const { return scenePrice_; }

  private:
    bool savedPaymentFits() const;

    float scenePrice_ = 0;
};

}  // namespace hub
