#pragma once
// UpgradeCharacter: the character upgrade panel shown before a race once the player has come
// back from the cash hub. It offers one character at a time, picked at random from
// `ChImages`, with its upgrade level and the price of its next upgrade in upgrade cash. The
// cash button pays the price from "TotalUpgradeCash"; the video button (a rewarded video)
// upgrades without paying. Each upgrade raises the character's saved level by 1 and its
// saved price by `PlusCost`, and 0.2 s later another character is offered (it may be the
// same one).
//
// Saved per character (the picture's name is the key): its level at the name (absent: 1),
// its next price at the name + "Cost" (absent: the current `IntCost`, so a character never
// upgraded takes over the price of the offer before it).
//
// The card `Button` turns away (to (0, 90, 0)) and back (to (0, 0, 0)) when the offer
// changes. With too little cash the cash button gives way to the video button and the
// low-cash message shows for 2 s.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace standings {

class UpgradeCharacter : public platform::Component {
  public:
    static platform::Ref<UpgradeCharacter> Instance;  // set before the first frame

    platform::Ref<platform::GameObject> Button;       // the character card
    platform::Ref<platform::GameObject> CashButton;   // upgrades with cash
    platform::Ref<platform::GameObject> VideoButton;  // upgrades by a rewarded video
    platform::Ref<platform::Image> OriginalImage;     // the offered character's picture
    platform::Ref<platform::Text> UpgradeText;        // its upgrade level
    platform::Ref<platform::Text> CostText;           // the price of its next upgrade
    platform::Ref<platform::Text> LowCash;            // the not-enough-cash message
    std::vector<std::string> ChImages;                // the characters; names are saved keys
    int Rnd = 0;                                      // index of the offered character
    int UpNo = 0;                                     // its upgrade level
    int IntCost = 100;  // price of the offered character's next upgrade (scene-set start value)
    static constexpr int PlusCost = 50;
    // The highest saved level and price used (beyond them a save is damaged).
    static constexpr int kMaxLevel = 1000000;
    static constexpr int kMaxPrice = 100000000;

    static constexpr float kLowCashTime = 2;
    static constexpr float kNewOfferDelay = 0.2f;

    void Start() override;

    void InitImages();
    void OnPressUpgrade();
    void OnVideoUpgrade();
    void OffText();

    // The name of the offered character, empty while there is none.
    std::string offered() const;

  private:
    static int savedWithin(const std::string& key, int absent, int lo, int hi);
    void turnAway(float seconds);
    void turnBack(float seconds);
    // Steps shared by both upgrades: the level + 1; the price + PlusCost and a new offer soon.
    void raiseLevel();
    void raisePrice();
};

}  // namespace standings
