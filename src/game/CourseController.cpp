/*
 * Turns and moves a racer for one frame, rewriting the position only when the move left the
 * allowed band.
 */
#include "game/CourseController.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/math/Quat.h"

namespace game {

void CourseController::moveAlongCourse(platform::Vec3 destination) {
    const float len = destination.length();
    // Shorter headings are kept, so (0, 0, 0.5) moves at half speed, while (3, 0, 4) becomes (0.6,
    // 0, 0.8).
    const platform::Vec3 heading = len > 1 ? destination / len : destination;
    platform::Transform& t = transform();
    t.setRotation(platform::Quat::lookRotation(heading));
    t.translate(heading * (moveSpeed * platform::Time::deltaTime()));
    platform::Vec3 p = t.position();
    const float x = std::clamp(p.x, -kRacerXLimit, kRacerXLimit);
    if (x != p.x) {
        p.x = x;
        t.setPosition(p);
    }
}

}  // namespace game
