#pragma once
// BaloonHit: a balloon along the course that bursts when any racer touches it. The balloon
// object has a visible mesh and, as child 0, a hidden burst effect; the burst switches the
// mesh off and shows the effect. Only the player's Drill body makes the burst sound.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {
class Collider;
}

namespace vehicle {

class BaloonHit : public platform::Component {
  public:
    // The balloon: a visible mesh with the burst effect as child 0.
    platform::Ref<platform::GameObject> Baloon;

    void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace vehicle
