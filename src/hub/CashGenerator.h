#pragma once
// CashGenerator: the race winnings waiting in the save, shown as a pile of bills at the
// generator's anchor, one bill for every full 50, built up one bill per frame.
//
// At the hub start it moves the small banner to the top of the screen (when an ad interface
// exists and the device is online), shows the waiting and the carried cash, and starts the
// pile-building sequence. The sequence steps once a frame for the life of the hub: while
// IsWorking it adds a bill (rows of eight: four columns 0.6 apart along x, StackCount layers
// 1/6 apart in height, rows 0.5 apart towards -z; bills past the 32nd stay at the template's
// place), then stops working once the pile holds NewStack bills. NewStack is set only after
// the sequence's first step, so the first bill comes two frames after the hub start.
//
// Each pick-up (CashCollecter::GetCash) takes the last bill off and sets DoGenerating, after
// which the pile is never refilled during the visit.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace platform {
class Text;
}
namespace ads {
class MediationHandler;
}

namespace hub {

class CashGenerator : public platform::Component {
  public:
    using ObjectRef = platform::Ref<platform::GameObject>;
    using TextRef = platform::Ref<platform::Text>;

    platform::Ref<ads::MediationHandler> mediation;  // the live ad interface; may be none
    static platform::Ref<CashGenerator> instance;    // set when created
    std::vector<ObjectRef> Cashlist;                 // the pile's bills, in creation order
    ObjectRef Cashprefeb;                            // the bill template
    ObjectRef Exitpoint;                             // the pile's anchor
    TextRef LevelCash;                               // winnings still waiting
    TextRef CollectedCash;                           // carried cash
    bool IsWorking = false;
    bool DoGenerating = false;  // set by the first pick-up: no refill from then on
    int StackCount = 2;         // layers per column
    float CashListValue = 50;   // cash per bill
    int Cashlevel = 0;          // waiting winnings, whole
    int CashCollected = 0;      // carried cash, whole
    int NewStack = 0;           // bills the pile is built up to
    ObjectRef temp;             // the bill made last

    // Bills past this many keep the template's position.
    static constexpr int kPlacedBills = 32;
    static constexpr int kColumns = 4;
    static constexpr int kRowLength = 8;
    static constexpr float kColumnStep = 0.6f;
    static constexpr float kLayerStep = 1.0f / 6.0f;
    static constexpr float kRowStep = -0.5f;

    CashGenerator() = default;
    CashGenerator(const CashGenerator& o) = default;

    void Awake() override;
    void Start() override;

    // Refreshes Cashlevel, CashCollected and both labels from the save; returns CashCollected.
    int CashCalculate();
    // Takes the last-made bill off the pile (a pick-up).
    void RemoveGeneratedLast();

  private:
    platform::Sequence PileUp();
    void addBill();
};

}  // namespace hub
