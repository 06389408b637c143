#pragma once
// JoyStickMovement: walks the hub character with the on-screen joystick.
//
// Every frame the stick's direction (x to world x, y to world z) times JoyStickSpeed is the
// walking velocity, given to the character controller as a simple move (it collides with
// walls and buildings and applies gravity itself). While the stick is deflected the
// character plays its moving state and turns towards the walking direction by at most
// RotationSpeed radians a second; released, it plays its standing state and keeps its
// rotation. The state is requested every frame: "Run" / "Idle", or "Cash_Run" / "Cash_idle"
// once IsJoyStick is set (the character has been in the collect area this visit).
//
// While the hub manager pulls the character after a purchase its controller is off, so the
// move has no effect.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {
class Joystick;
class CharacterController;
class Animator;
}  // namespace platform

namespace hub {

class JoyStickMovement : public platform::Component {
  public:
    static platform::Ref<JoyStickMovement> Instance;  // set before its first frame
    platform::Ref<platform::Joystick> joystick;
    platform::Ref<platform::CharacterController> Controlller;  // its object is the character turned
    platform::Ref<platform::Animator> PlayerAnimator;
    platform::Ref<platform::GameObject> JoyConvas;  // the joystick's screen layer; unused
    bool IsJoyStick = false;                        // the cash-carrying animations
    float JoyStickSpeed = 0;                        // units per second at full deflection
    float RotationSpeed = 0;                        // radians per second
    bool CashInHand = false;                        // kept from the scene; unused

    static constexpr const char* kRun = "Run";
    static constexpr const char* kIdle = "Idle";
    static constexpr const char* kCashRun = "Cash_Run";
    static constexpr const char* kCashIdle = "Cash_idle";

    JoyStickMovement() = default;
    JoyStickMovement(const JoyStickMovement& o) = default;

    void Start() override;
    void Update() override;
};

}  // namespace hub
