#pragma once
// The "GamePlay" scene (build index 1), assembled from code and the course data: the race
// part `ShapeGP` (courses, racers, camera, sounds, effects, user interface) and the hub part
// `CashGP` (from the hub data), with GameManager wired to all of it.
#include "content/CourseData.h"
#include "content/HubData.h"
#include "platform/core/World.h"

namespace scenes {

struct GamePlayScene {
    static constexpr const char* kName = "GamePlay";
    static constexpr int kBuildIndex = 1;

    // Registers the scene with the world; `courses` and `hub` must outlive the world.
    static void registerWith(platform::World& world, const content::CourseFile& courses,
                             const content::HubFile& hub = content::shippedHub());
    static void build(platform::World& world, const content::CourseFile& courses,
                      const content::HubFile& hub);
};

}  // namespace scenes
