#pragma once
// DistanceCounter: one on each racer object. It measures the racer's straight-line distance
// from the course start (the object tagged "StartPoint") every frame and drives the racer's
// progress slider; RaceManager ranks the four counters by that distance and writes `rank`.
//
// The race flow enables the four counters when the run starts (GameManager::StartRun reaches
// them through game::RaceMeter); until then they do nothing and `Distance` stays 0.
//
// A course without a start or a finish object leaves `TotalDistance` at 0 and the slider's
// maximum as it is; without a start object there is nothing to measure from, so `Distance`
// stays where it is too. Each case writes one log line, once.
#include "game/CourseController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {
class Slider;
}

namespace standings {

class DistanceCounter : public game::RaceMeter {
  public:
    float Distance = 0;                              // from the start object, refreshed every frame
    platform::Ref<platform::Slider> MySlider;        // this racer's progress slider (scene-set)
    int rank = 0;                                    // current place 1..4, written by RaceManager
    float speed = 0;                                 // declared; nothing reads it
    float TotalDistance = 0;                         // start object to finish object, measured once
    platform::Ref<platform::GameObject> StartPoint;  // the object tagged "StartPoint"
    platform::Ref<platform::GameObject> EndPoint;    // the object tagged "RaceFinish"

    void Start() override;
    void Update() override;

    // Distance / TotalDistance within 0..1; 0 while the course length is unknown.
    float fraction() const;

  private:
    bool missingReported_ = false;
};

}  // namespace standings
