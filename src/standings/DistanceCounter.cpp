/*
 * Start finds the two ends of the course and sizes the slider once; from then on Update feeds it
 * the distance from the start, which fraction divides by the length Start measured.
 */
#include "standings/DistanceCounter.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Slider.h"

namespace standings {

void DistanceCounter::Start() {
    StartPoint = world().findWithTag("StartPoint");
    EndPoint = world().findWithTag("RaceFinish");
    if (StartPoint && EndPoint) {
        TotalDistance =
            platform::Vec3::distance(EndPoint->transform().position(), StartPoint->transform().position());
        if (MySlider) MySlider->maxValue = TotalDistance;
    } else {
        platform::Log::error("DistanceCounter on " + gameObject().name + ": no " +
                             (StartPoint ? "\"RaceFinish\"" : "\"StartPoint\"") +
                             " object; the course length stays unknown");
        // With no start object the error above has already told of it, so Update stays silent;
        // with just the finish missing, Update still measures and can still report a start that
        // goes later.
        missingReported_ = !StartPoint;
    }
}

void DistanceCounter::Update() {
    if (!StartPoint) {
        // The start object was never found, or went with its course: keep the last distance.
        if (!missingReported_) {
            platform::Log::error("DistanceCounter on " + gameObject().name +
                                 ": the \"StartPoint\" object is gone; the distance stays " +
                                 std::to_string(Distance));
            missingReported_ = true;
        }
        return;
    }
    Distance = platform::Vec3::distance(transform().position(), StartPoint->transform().position());
    if (MySlider) MySlider->setValue(Distance);
}

float DistanceCounter::fraction() const {
    // Keeps an unmeasured course from dividing by zero. On a course of 120, a distance of 30 gives
    // 0.25 and one of 130 is held at 1.
    if (TotalDistance <= 0) return 0;
    return platform::Mathf::Clamp01(Distance / TotalDistance);
}

}  // namespace standings
