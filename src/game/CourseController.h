#pragma once
// What the race flow drives of a racer's course controller, whichever racer it belongs to:
// switching it on and off (Component::setEnabled) and writing its forward speed.
//
// The player's PlayerController (src/vehicle) and the rivals' AIController (src/rivals) derive
// from it, so GameManager starts, stops, boosts and re-aims a racer without knowing either
// type, and both subsystems can be built and tested against the race flow alone.
#include "game/CourseWidth.h"
#include "platform/core/Component.h"
#include "platform/math/Vec.h"

namespace game {

class CourseController : public platform::Component {
  public:
    // Current forward speed along world +z, in units per second. Both controllers start at 5.
    float moveSpeed = 5;

    // Re-selects the active form body as the origin of the probes (the player's Ray, the
    // rivals' ChangingRay). Called by the form switch after every press.
    virtual void Ray() {}

  protected:
    // One frame's move down the course, the same for every racer: face along the heading
    // (`destination` shortened to length at most 1), move by it at moveSpeed for the frame time
    // in world axes, then clamp world x to [-kRacerXLimit, kRacerXLimit].
    void moveAlongCourse(platform::Vec3 destination);
};

// Marker base of the per-racer distance meter (DistanceCounter, src/standings): StartRun
// enables the one on each of the four racer objects.
class RaceMeter : public platform::Component {};

}  // namespace game
