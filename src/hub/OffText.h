#pragma once
// OffText: the upgrade panel's low-cash message hides itself two seconds after each time it
// is shown.
//
// The message is the label the character upgrade publishes (its LowCash label); this folder
// does not know the upgrade panel, so the scene assembly points `LowCash` at a function that
// returns that label's object through the upgrade's shared instance. With none, "Off" hides
// nothing.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace hub {

class OffText : public platform::Component {
  public:
    // The low-cash label's object, read when "Off" runs; may return none.
    static std::function<platform::GameObject*()> LowCash;
    static constexpr float kDelay = 2;

    void OnEnable() override;
    // The delayed call "Off": hides the low-cash label.
    void Off();
};

}  // namespace hub
