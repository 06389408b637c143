#pragma once
// A virtual follow camera: it keeps its own object at an offset from a follow target and
// turned towards a look-at target; the window draws through the live virtual camera of the
// highest priority, with the field of view of the scene's Camera.
//
// After every frame (LateUpdate) the object moves to Follow's world position + followOffset
// (world axes), at once when `damping` is 0, else closing the gap with time constant
// `damping` seconds; then it turns to look at LookAt's world position. A target that reads
// none (never set, or destroyed) is not followed: the camera stays where it is. Game code
// writes Follow and LookAt (it may point Follow at a sight for a while and then back at the
// one it follows).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec.h"

namespace platform {

class World;

class VirtualCamera : public Component {
  public:
    Ref<GameObject> Follow;
    Ref<GameObject> LookAt;
    Vec3 followOffset{0, 12, -10};
    float damping = 0;  // seconds; 0 follows at once
    int priority = 10;

    // The enabled, shown virtual camera with the highest priority (ties: the first made).
    static VirtualCamera* live(const World& world);

    void LateUpdate() override;
};

}  // namespace platform
