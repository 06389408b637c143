#include "game/CameraSmoothFollow.h"

#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quat.h"
#include "platform/scene/Camera.h"

namespace game {

using platform::Mathf;
using platform::Quat;
using platform::Transform;
using platform::Vec3;

platform::Ref<CameraSmoothFollow> CameraSmoothFollow::_instance;

namespace {

// Turns `self` so its forward axis points at `point`; a point at the camera's own position
// leaves the turn as it is.
void lookAt(Transform& self, Vec3 point) {
    Vec3 dir = point - self.position();
    if (dir.sqrLength() < 1e-12f) return;
    self.setRotation(Quat::lookRotation(dir, Vec3::up()));
}

}  // namespace

void CameraSmoothFollow::Awake() {
    _instance = this;
}

void CameraSmoothFollow::LateUpdate() {
    platform::GameObject* t = target.get();
    if (!t) return;
    Transform& self = transform();
    float dt = platform::Time::deltaTime();
    switch (mMode) {
        case eCameraMode::MoveCamera:
            followBehind(self, t->transform(), dt);
            break;
        case eCameraMode::CP1:
            rideOn(self, t->transform());
            break;
        case eCameraMode::CP2:
            easeInHigh(self, t->transform(), dt);
            break;
    }
}

// Behind the target at `distance`: the heading and the height follow at their damping rates,
// while the horizontal position is behind the target at once.
void CameraSmoothFollow::followBehind(Transform& self, Transform& t, float dt) {
    float wantedHeading = t.eulerAngles().y;
    float wantedHeight = t.position().y + height;
    float heading = self.eulerAngles().y;
    float currentHeight = self.position().y;

    heading = Mathf::LerpAngle(heading, wantedHeading, rotationDamping * dt);
    currentHeight = Mathf::Lerp(currentHeight, wantedHeight, heightDamping * dt);

    Vec3 pos = t.position() - (Quat::euler(0, heading, 0) * Vec3::forward()) * distance;
    pos.y = currentHeight;
    self.setPosition(pos);
    lookAt(self, t.position());
}

// Just above the target, looking 5 ahead of it.
void CameraSmoothFollow::rideOn(Transform& self, Transform& t) {
    self.setPosition(t.position() + t.up() * 1.5f);
    lookAt(self, t.position() + t.forward() * 5.0f + t.up());
}

// High behind the target; the heading is critically damped and the position closes a share
// of the gap each frame.
void CameraSmoothFollow::easeInHigh(Transform& self, Transform& t, float dt) {
    float heading = Mathf::SmoothDampAngle(self.eulerAngles().y, t.eulerAngles().y, yVelocity, smooth, dt);
    Vec3 wanted = t.position() + Quat::euler(0, heading, 0) * Vec3(0, height, -5.0f * distance);
    self.setPosition(Mathf::Lerp(self.position(), wanted, dt * updateSpeed));
    lookAt(self, t.position());
}

void CameraSmoothFollow::ChangeModeOfCamera(eCameraMode newMode, platform::GameObject* /*posTrans*/) {
    if (mMode != newMode) mMode = newMode;
}

void CameraSmoothFollow::OnCameraButtonChnageCameraPoint() {
    switch (mMode) {
        case eCameraMode::MoveCamera:
            mMode = eCameraMode::CP1;
            ChangeDistance(7);
            ChangeHeight(3);
            break;
        case eCameraMode::CP1:
            mMode = eCameraMode::CP2;
            ChangeDistance(4);
            ChangeHeight(10);
            break;
        case eCameraMode::CP2:
            mMode = eCameraMode::MoveCamera;
            ChangeDistance(7);
            ChangeHeight(3);
            break;
        default:
            return;
    }
    setFieldOfView(kButtonFieldOfView);
}

void CameraSmoothFollow::setFieldOfView(float degrees) {
    platform::Camera* cam = gameObject().GetComponent<platform::Camera>();
    if (!cam) cam = gameObject().GetComponentInChildren<platform::Camera>(true);
    if (cam) cam->fieldOfView = degrees;
}

}  // namespace game
