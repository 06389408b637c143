#pragma once
// OffText: the upgrade panel's low-cash message hides itself two seconds after each time it
// is shown. It sits on the message's object; "Off" hides the label the character upgrade
// publishes as its LowCash, through the upgrade's shared instance (nothing when there is none).
#include "platform/core/Component.h"

namespace hub {

class OffText : public platform::Component {
  public:
    static constexpr float kDelay = 2;

    void OnEnable() override;
    // The delayed call "Off": hides the low-cash label.
    void Off();
};

}  // namespace hub
