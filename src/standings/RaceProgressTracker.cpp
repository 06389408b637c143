/*
 * Turns racer positions into bar fills: Start measures the course length once, and Update then
 * divides distances from the same start object by it.
 */
#include "standings/RaceProgressTracker.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Image.h"

namespace standings {

void RaceProgressTracker::Start() {
    startpoint = world().findWithTag("StartPoint");
    platform::GameObject* finish = world().findWithTag("RaceFinish");
    // If either object is missing, totalDistance_ stays 0, which UpdateProgressBars takes as
    // having no scale.
    if (startpoint && finish)
        totalDistance_ =
            platform::Vec3::distance(finish->transform().position(), startpoint->transform().position());
}

void RaceProgressTracker::Update() {
    UpdateProgressBars();
}

float RaceProgressTracker::distanceOf(const platform::Ref<platform::GameObject>& racer) const {
    return racer ? platform::Vec3::distance(racer->transform().position(), startpoint->transform().position())
                 : 0;
}

void RaceProgressTracker::UpdateProgressBars() {
    // Checked every frame because distanceOf uses startpoint without a test of its own.
    if (!startpoint || totalDistance_ <= 0) {
        if (!missingReported_)
            platform::Log::error(std::string("RaceProgressTracker: no ") +
                                 (startpoint ? "\"RaceFinish\"" : "\"StartPoint\"") +
                                 " object; the progress bars stay as they are");
        missingReported_ = true;
        return;
    }
    UpdateProgressBar(0, distanceOf(player));
    for (size_t i = 0; i < opponents.size(); ++i)
        UpdateProgressBar(static_cast<int>(i) + 1, distanceOf(opponents[i]));
}

void RaceProgressTracker::UpdateProgressBar(int index, float distance) {
    if (index < 0 || index >= static_cast<int>(progressBars.size())) return;
    platform::Image* bar = progressBars[static_cast<size_t>(index)].get();
    // The length is tested again because this method is public and can be called without the check
    // in UpdateProgressBars; it keeps the division below from dividing by zero.
    if (!bar || totalDistance_ <= 0) return;
    // On a course of length 200, a distance of 50 fills 0.25, and 230 gives 1.15, which is clamped
    // to 1.
    bar->fillAmount = platform::Mathf::Clamp01(distance / totalDistance_);
}

}  // namespace standings
