#pragma once
// OffMe: an effect object that hides itself two seconds after each time it is shown (the
// purchase effect of a drop area).
#include "platform/core/Component.h"

namespace hub {

class OffMe : public platform::Component {
  public:
    static constexpr float kDelay = 2;

    void OnEnable() override;
    // The delayed call "OffParicles": hides the component's own object.
    void OffParicles();
};

}  // namespace hub
