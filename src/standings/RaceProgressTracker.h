#pragma once
// RaceProgressTracker: fills a row of progress-bar images from the racers' positions, every
// frame. Bar 0 belongs to the player, bar i + 1 to opponent i.
//
// Every racer is measured the same way as its DistanceCounter: the straight-line distance
// from the start object, as a fraction of the course length (start object to the object
// tagged "RaceFinish"), clamped to 0..1. A bar is therefore full when its racer has come as
// far from the start as the finish line is, whatever the course's place in the world.
//
// Without a start or a finish object there is no scale: one log line, and the bars stay as
// they are.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {
class Image;
}

namespace standings {

class RaceProgressTracker : public platform::Component {
  public:
    platform::Ref<platform::GameObject> player;                  // the player's racer (scene-set)
    std::vector<platform::Ref<platform::GameObject>> opponents;  // the rivals (scene-set)
    std::vector<platform::Ref<platform::Image>> progressBars;    // bar 0 the player's (scene-set)
    platform::Ref<platform::GameObject> startpoint;              // looked up before the first frame

    void Start() override;
    void Update() override;

    void UpdateProgressBars();
    // Sets bar `index` from a distance from the start; an index outside the bars is ignored.
    void UpdateProgressBar(int index, float distance);

    float totalDistance() const { return totalDistance_; }

  private:
    float distanceOf(const platform::Ref<platform::GameObject>& racer) const;

    float totalDistance_ = 0;
    bool missingReported_ = false;
};

}  // namespace standings
