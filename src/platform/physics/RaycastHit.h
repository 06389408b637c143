#pragma once
// What a ray cast found: the distance from the origin along the ray, the point where the ray
// enters the collider, the collider and its object. Valid for the frame it was cast in.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/math/Vec.h"

namespace platform {

class Collider;

struct RaycastHit {
    float distance = 0;
    Vec3 point{};
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;

    // The hit object's tag; empty when nothing was hit.
    const std::string& tag() const {
        static const std::string kNone;
        return gameObject ? gameObject->tag : kNone;
    }
    Transform* transform() const { return gameObject ? &gameObject->transform() : nullptr; }
};

}  // namespace platform
