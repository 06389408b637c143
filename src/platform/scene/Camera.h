#pragma once
// The camera the window draws the scene through: its object's world pose, a vertical field
// of view in degrees and the clip distances. The game changes the field of view (the
// camera-view button sets 60). When a VirtualCamera is live, the window takes the pose from
// it instead (see VirtualCamera.h).
#include "platform/core/Component.h"
#include "platform/math/Vec.h"

namespace platform {

class World;

class Camera : public Component {
  public:
    float fieldOfView = 60;
    float nearClip = 0.3f;
    float farClip = 1000;
    Color background{0.55f, 0.75f, 0.95f, 1};

    // The camera to draw with: the first enabled, shown camera on an object tagged
    // "MainCamera", else the first enabled, shown camera; none without one.
    static Camera* main(const World& world);
    // Field of view kept to a drawable range (1..179 degrees).
    float drawableFieldOfView() const;
};

}  // namespace platform
