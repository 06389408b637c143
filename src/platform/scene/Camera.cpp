/*
 * Chooses the camera to draw with in one pass, and clamps the field of view on reading, so the
 * stored value stays as set.
 */
#include "platform/scene/Camera.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace platform {

Camera* Camera::main(const World& world) {
    Camera* first = nullptr;
    for (Camera* c : world.findObjectsOfType<Camera>()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject().CompareTag("MainCamera")) return c;
        // Only a fallback; the scan goes on because a tagged camera may follow.
        if (!first) first = c;
    }
    return first;
}

float Camera::drawableFieldOfView() const {
    return std::clamp(fieldOfView, 1.0f, 179.0f);
}

}  // namespace platform
