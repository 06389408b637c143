#pragma once
// What every racer's course controller has in common, as the rules that act on "the racer's
// controller" see it: a forward speed and the enabled switch of the component.
//
// A racer is halted by writing moveSpeed = 0 (it keeps probing) and paused by disabling the
// controller (no movement, no probing). The player's PlayerController and the rivals' course
// controller both derive from this, so the flight sensors and the trigger rules can halt, pause
// and restart any racer without knowing which kind of controller it carries. Header only: the
// rivals' library uses it without linking this folder's objects.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace vehicle {

class RacerController : public platform::Component {
public:
    // Forward speed along world +z, in units per second. Every racer starts at 5.
    float moveSpeed = 5;

    // The controller on a racer object, or nullptr if it has none.
    static RacerController* of(const platform::GameObject* racer) {
        return racer ? racer->GetComponent<RacerController>() : nullptr;
    }
};

}  // namespace vehicle
