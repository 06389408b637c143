/*
 * Keeps a camera holder on a followed object: Awake records the starting angles that Update adds
 * to its turn, and roll stays 0.
 */
#include "game/PlayerCamera.h"

namespace game {

void PlayerCamera::Awake() {
    InitRotation = transform().eulerAngles();
}

void PlayerCamera::Update() {
    platform::GameObject* followed = PlayerTransform.get();
    if (!followed) return;
    platform::Transform& t = followed->transform();
    platform::Vec3 turn = t.eulerAngles();
    transform().setPosition(t.position());
    transform().setEulerAngles({turn.x + InitRotation.x, turn.y + InitRotation.y, 0});
}

}  // namespace game
