#pragma once
// A character controller: a walking character that is moved directly and collides with solid
// colliders. It is itself a solid collider (an upright box `radius` wide and `height` tall
// around `center`, which does not turn with the character), so other bodies and probes meet
// it, and its object's colliders count as dynamic for trigger contacts.
//
// Move(motion) moves by a world-space vector one axis at a time (x, z, then y) and slides
// along what blocks it (every solid but those of its own object and its children, or of the
// body it rides on); it applies no gravity. SimpleMove(speed) walks at a speed in units
// per second for this frame's time, ignoring speed.y, and applies gravity itself: the
// controller's fall speed grows by g per second while it is in the air and is reset when it
// lands, so a character walks off a ledge and falls. Call it once per frame (Update).
// While disabled (or hidden) the controller neither moves nor collides.
#include "platform/physics/Collider.h"

namespace platform {

class CharacterController : public Collider {
  public:
    Vec3 center{0, 1, 0};
    float height = 2;
    float radius = 0.5f;

    bool isGrounded() const { return grounded_; }
    // The fall speed that SimpleMove carries between frames (negative while falling).
    float verticalSpeed() const { return verticalSpeed_; }

    void Move(Vec3 motion);
    bool SimpleMove(Vec3 speed);

    WorldBox worldBox() const override;
    LocalShape localShape() const override;

  private:
    bool grounded_ = false;
    float verticalSpeed_ = 0;
};

}  // namespace platform
