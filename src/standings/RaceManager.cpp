/*
 * Ranks the racers by sorting their counters in place and then numbering them from the front;
 * Start sets the flag that lets Update sort.
 */
#include "standings/RaceManager.h"

#include <limits>
#include <utility>

#include "standings/DistanceCounter.h"

namespace standings {

platform::Ref<RaceManager> RaceManager::ins;

namespace {

float distanceOf(const platform::Ref<DistanceCounter>& c) {
    return c ? c->Distance : -std::numeric_limits<float>::infinity();
}

}  // namespace

void RaceManager::Awake() {
    ins = this;
}

void RaceManager::Start() {
    canSort = true;
}

void RaceManager::Update() {
    if (canSort) BubbleSort(allDistance);
}

void RaceManager::BubbleSort(CounterList& dis) {
    const int n = static_cast<int>(dis.size());
    // Each pass carries the smallest remaining distance to index i + 1, so the next pass ends one
    // earlier; with fewer than two entries no pass runs.
    for (int i = n - 2; i >= 0; --i)
        for (int j = 0; j <= i; ++j)
            if (distanceOf(dis[static_cast<size_t>(j)]) < distanceOf(dis[static_cast<size_t>(j + 1)]))
                std::swap(dis[static_cast<size_t>(j)], dis[static_cast<size_t>(j + 1)]);
    for (size_t k = 0; k < allDistance.size(); ++k)
        if (DistanceCounter* c = allDistance[k].get()) c->rank = static_cast<int>(k) + 1;
}

}  // namespace standings
