#pragma once
// Glides the object it sits on to a destination point.
//
// Each physics step the object closes the share t of the remaining gap, where t grows with the
// game time since the movement started (t = elapsed × speed / journeyLength, clamped to 0..1).
// Interpolating from where the object is now, not from where it started, makes the approach
// ease out and land exactly on the destination when t reaches 1. The destination is read every
// step, so a moving destination is followed.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace vehicle {

class PlayerMovement : public platform::Component {
  public:
    // The point to move to; empty means the object never moves.
    platform::Ref<platform::GameObject> destination;
    // Progress rate: the movement takes journeyLength / speed seconds.
    float speed = 2;
    // Distance from the start point to the destination, measured when the movement starts.
    float journeyLength = 0;
    // Game time at which the movement started.
    float startTime = 0;
    // True while the movement runs.
    bool isMoving = false;

    // Starts (or restarts, from the current position) one movement towards destination.
    // Without a destination nothing starts.
    void StartMovement();

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace vehicle
