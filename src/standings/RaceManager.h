#pragma once
// RaceManager: one per race scene. Every frame it re-orders the four racers' distance counters
// by distance, farthest first, and writes each one's place (`rank` 1..4). The order is kept in
// `allDistance` itself, so between frames the array holds the current standing and racers at
// the same distance keep the order of the previous frame (at first, the scene's order).
//
// The place is a pure distance ranking; nothing compares finishing times. Ranking starts with
// the scene's first frame and never stops, so places keep changing after the finish while
// racers still move.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace standings {

class DistanceCounter;

using CounterList = std::vector<platform::Ref<DistanceCounter>>;

class RaceManager : public platform::Component {
  public:
    static platform::Ref<RaceManager> ins;  // set when the component is created

    CounterList allDistance;  // the four racers' counters (scene-set), re-ordered in place
    bool canSort = false;     // set before the first frame; nothing clears it

    void Awake() override;
    void Start() override;
    void Update() override;

    // Bubble sort of `dis`, largest distance first, swapping only strictly smaller entries
    // forward (so ties keep their order); then the places 1, 2, ... through `allDistance`.
    // A counter that is gone sorts last and gets no place.
    void BubbleSort(CounterList& dis);
};

}  // namespace standings
