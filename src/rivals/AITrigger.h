#pragma once
// AITrigger: the two rival situations handled by contact instead of by the probe.
//
// It sits on one trigger object of each rival, tagged "AIShape1", "AIShape2" or "AIShape3";
// the tag says which rival (GameManager::Shape1, Shape2, Shape3) the rules act on, wherever
// the object sits.
//   - Land: a "Road" volume starts touching while the rival's Boat is shown. The Boat runs
//     aground and drags on at 0.5 for 3 s; then IntoChShape1..3 makes it the runner at speed 5,
//     standing where the vehicle shown then is (the Boat, or a Car or QuadBike it has become).
//     One call is scheduled per contact; a later call that finds no vehicle only sets speed 5.
//   - Exit: an "AIHelicopter" volume stops touching: the rival's controller is enabled again
//     (whatever had disabled it), so a rival resumes once it has passed a helicopter wall.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {
class Collider;
}

namespace rivals {

class AIController;

class AITrigger : public platform::Component {
  public:
    // Set in the scene; no rule reads it.
    platform::Ref<platform::GameObject> Parent;

    static constexpr float kAgroundSpeed = 0.5f;
    static constexpr float kAgroundTime = 3;
    static constexpr float kRunnerSpeed = 5;

    // The runner takes over from the vehicle of Shape1, Shape2 or Shape3. Run by name 3 s
    // after a land contact. They leave the change latch and the probe's body as they are.
    void IntoChShape1();
    void IntoChShape2();
    void IntoChShape3();

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

    // The rival racer object of row 1..3 (GameManager::Shape1..3), or nullptr.
    static platform::GameObject* rival(int row);
    static AIController* controllerOf(int row);

  private:
    // The row whose tag this object carries (1..3), or 0.
    int ownRow() const;
    void intoCharacter(int row);
};

}  // namespace rivals
