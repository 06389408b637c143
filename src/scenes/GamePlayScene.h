#pragma once
// The "GamePlay" scene (build index 1), assembled from code and the course data: the race
// part `ShapeGP` (courses, racers, camera, sounds, effects, user interface) and the hub part
// `CashGP`, with GameManager wired to all of it.
#include "content/CourseData.h"
#include "platform/core/World.h"

namespace scenes {

struct GamePlayScene {
    static constexpr const char* kName = "GamePlay";
    static constexpr int kBuildIndex = 1;

    // Registers the scene with the world; `courses` must outlive the world.
    static void registerWith(platform::World& world, const content::CourseFile& courses);
    static void build(platform::World& world, const content::CourseFile& courses);
};

}  // namespace scenes
