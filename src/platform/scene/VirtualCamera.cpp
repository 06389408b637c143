/*
 * Picks the live camera by priority and, late in the frame, moves each camera's object before
 * turning it, so the look direction is taken from the new position.
 */
#include "platform/scene/VirtualCamera.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace platform {

VirtualCamera* VirtualCamera::live(const World& world) {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : world.findObjectsOfType<VirtualCamera>())
        if (v->isActiveAndEnabled() && (!best || v->priority > best->priority)) best = v;
    return best;
}

void VirtualCamera::LateUpdate() {
    Transform& self = transform();
    if (GameObject* follow = Follow) {
        Vec3 wanted = follow->transform().position() + followOffset;
        if (damping <= 0) {
            self.setPosition(wanted);
        } else {
            float dt = world().time().deltaTime;
            // Makes the approach independent of frame rate: with damping 0.5 and dt 0.1, k is
            // about 0.18, and two such steps towards a still target equal one of 0.2.
            float k = 1.0f - std::exp(-dt / damping);
            Vec3 p = self.position();
            self.setPosition(p + (wanted - p) * k);
        }
    }
    if (GameObject* look = LookAt) {
        Vec3 d = look->transform().position() - self.position();
        if (d.sqrLength() > 1e-10f) self.setRotation(Quat::lookRotation(d));
    }
}

}  // namespace platform
