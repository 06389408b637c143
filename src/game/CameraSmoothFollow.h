#pragma once
// The chase camera. It sits on the camera object and, after all other per-frame work, moves
// and turns the camera towards its follow target, a camera point of the player's active form.
// Other code only changes its target, its two damping values or its enabled state (disabled,
// it freezes where it is); the camera-view button cycles three views:
//   MoveCamera  a smooth follow from behind, heading and height damped;
//   CP1         a close view riding on the target;
//   CP2         a high view that eases in.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace game {

enum class eCameraMode { MoveCamera = 0, CP1 = 1, CP2 = 2 };

class CameraSmoothFollow : public platform::Component {
  public:
    // The shared instance, set when the component is created.
    static platform::Ref<CameraSmoothFollow> _instance;

    float rotationDamping = 0;  // per second; 0 on stairs, 5 after them
    float heightDamping = 0;    // per second; 0 on stairs, 3 after them
    eCameraMode mMode = eCameraMode::MoveCamera;
    platform::Ref<platform::GameObject> target;  // the follow target
    float smooth = 0.01f;                        // smoothing time of the CP2 heading, seconds
    float distance = 25;                         // distance behind the target

  private:
    float yVelocity = 0;  // turning speed carried between frames by the CP2 smoothing

  public:
    float height = 0;  // height above the target

  private:
    float updateSpeed = 3.5f;  // approach rate of the CP2 view, per second

  public:
    // The camera's field of view after a press of the view button.
    static constexpr float kButtonFieldOfView = 60;

    void Awake() override;
    void LateUpdate() override;

    void ChangeTarget(platform::GameObject* _newTarget) { target = _newTarget; }
    // posTrans is accepted for the scene bindings and not used.
    void ChangeModeOfCamera(eCameraMode newMode, platform::GameObject* posTrans);
    // The camera-view button: MoveCamera -> CP1 (7, 3), CP1 -> CP2 (4, 10), CP2 -> MoveCamera
    // (7, 3) as (distance, height); the field of view becomes 60 each time.
    void OnCameraButtonChnageCameraPoint();

    float turnVelocity() const { return yVelocity; }

  private:
    void ChangeDistance(float val) { distance = val; }
    void ChangeHeight(float val) { height = val; }
    void followBehind(platform::Transform& self, platform::Transform& t, float dt);
    void rideOn(platform::Transform& self, platform::Transform& t);
    void easeInHigh(platform::Transform& self, platform::Transform& t, float dt);
    void setFieldOfView(float degrees);
};

}  // namespace game
