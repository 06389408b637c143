#pragma once
// UpgradeCashLabel: keeps a label showing the saved upgrade cash ("TotalUpgradeCash"), so the
// upgrade panel shows what the player can spend however the balance changed (a purchase on
// the panel, the hub's buildings).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Text;
}

namespace standings {

class UpgradeCashLabel : public platform::Component {
  public:
    platform::Ref<platform::Text> label;  // scene-set
    void Update() override;
};

}  // namespace standings
