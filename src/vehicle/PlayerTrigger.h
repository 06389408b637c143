#pragma once
// PlayerTrigger: the terrain rules of the player's form bodies. Each body carries one, with a
// body tag naming its form ("PCharacter", "PCar", "PBoat", "PBike", "PDrill", "PQuad",
// "PGlide", "PSnow"). When a tagged course volume starts or stops touching the body, the rule
// for the pair (volume tag, body tag) acts on the main racer: its speed, its course
// controller, the runner's fall, the chase camera, passable obstacles, or the finish.
//
// Every effect goes to the main racer (GameManager::MainPlayer) whichever body touched, and
// only the shown body takes part in contacts, so only the active form's rules fire.
//
// The finish runs once per race: a second entry into a "RaceFinish" volume (a body switched in
// on the line) adds no second bonus, event, effect or leaderboard request.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {
class Collider;
}

namespace vehicle {

class PlayerTrigger : public platform::Component {
  public:
    // Set in the scene; no rule reads it.
    platform::Ref<platform::GameObject> Player;

    // Asks the standings to build the finish leaderboard (UiManager.ins.finishOnce = true).
    // The standings live in a library that does not know this one, so the scene assembly
    // installs the request; unset, the finish simply makes none.
    static std::function<void()> requestLeaderboard;

    // Points the chase camera back at the runner; runs 1 s after a "RigidOff" contact.
    void CameraBack();

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

  private:
    void finish();
};

}  // namespace vehicle
