#pragma once
// HelicopterControl: the flight sensor that lifts a racer's Helicopter or Glider body over an
// obstacle. The sensor looks ahead along its own forward axis; its object name says which
// racer and which body it serves:
//   "H1"      the player's Helicopter (child 2)   "Glider1"  the player's Glider (child 8)
//   "H2".."H4"  the Helicopter of Shape1..Shape3  "Glider2".."Glider4"  their Gliders
// A helicopter sensor raises its body while it sees a helicopter wall ("AIHelicopter"); a
// glider sensor raises its body and pauses the racer while it sees a glide gap ("Glide").
// Seeing "Forward" restarts the racer's course controller; "Stop" slows it; the player's
// glider sinks again in a "GlideDown" zone until it is below y = -5. A sensor that rises with
// its body (as its child) stops lifting once its probe clears the obstacle's top, and the
// racer goes on at the height reached. A sensor with any other name only probes.
#include <optional>
#include <string_view>

#include "game/FormTable.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {
class Rigidbody;
}

namespace vehicle {

class HelicopterControl : public platform::Component {
  public:
    // The most recently created sensor; no rule reads it.
    static platform::Ref<HelicopterControl> Instance;
    // Vertical speed of lifting and sinking, units per second (scene-set).
    float speed = 0;
    // Set in the scene; no rule reads them.
    platform::Ref<platform::GameObject> Helicopter;
    platform::Ref<platform::Rigidbody> body;
    // Length of the forward probe.
    float Range = 5;

    // The player's glider stops sinking once its world y is below this.
    static constexpr float kGlideDownFloor = -5;

    // What a sensor name stands for: the racer it serves (0 the player, 1..3 the rivals
    // Shape1..Shape3) and the flying form whose body it moves.
    struct Role {
        int racer;
        game::Form form;
    };
    static std::optional<Role> roleOf(std::string_view sensorName);

    void Awake() override;
    void Update() override;

  private:
    static platform::GameObject* racerFor(int racer);
};

}  // namespace vehicle
