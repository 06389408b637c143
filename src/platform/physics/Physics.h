#pragma once
// The physics facade the game's code calls: ray casts and overlap tests on the current
// world's PhysicsWorld. Including this header brings in every physics component.
//
//   RaycastHit hit;
//   if (Physics::Raycast(origin, Vec3::down(), hit, Rangedown) && hit.tag() == "Road") ...
#include <limits>
#include <vector>

#include "platform/math/Quat.h"
#include "platform/math/Vec.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/Rigidbody2D.h"

namespace platform {

struct Physics {
    static constexpr float gravity = 9.81f;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The closest collider the ray enters within maxDistance (a hit at exactly maxDistance
    // counts). Trigger volumes are hit; a collider that contains the origin is not. Equal
    // distances go to the collider registered first. `direction` need not be unit length; a
    // zero direction hits nothing.
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity);
    static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity);

    // Colliders whose boxes overlap (or touch) the box, in registration order.
    static std::vector<Collider*> OverlapBox(Vec3 center, Vec3 halfExtents, bool triggersOnly = false);
    static std::vector<Collider*> OverlapBox(Vec3 center, Vec3 halfExtents, Quat orientation,
                                             bool triggersOnly = false);
};

}  // namespace platform
