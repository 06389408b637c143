#pragma once
// Seeded course files: for each level, catalogue terrains in a random order with random
// lengths and heights inside each kind's range, kept only where the course check passes (so
// every generated course is one a player could be handed in a course file). The tests play
// them to prove that the builder, the rivals' markers and the autopilot assume nothing beyond
// the catalogue; the benchmarks use long ones to measure how the game scales with a course.
//
// The same seed and recipe always give the same courses.
#include <cstdint>
#include <string>

#include "content/CourseData.h"

namespace content {

struct CourseRecipe {
    // Terrain segments before the finish (roads included), at least; more are added until the
    // course is `minLength` long.
    int segments = 7;
    float minLength = 0;
    // The chance that a stretch of road comes between two other terrains (0: terrains follow
    // each other directly wherever the course check lets them).
    float roadBetween = 0.5f;
    // Lengths are drawn from the kind's range up to this (a 500-long road is legal but makes
    // a dull race); heights from the kind's whole range.
    float maxLength = 40;
};

// One level's course: segments of the catalogue's kinds that the level's offered forms (or the
// starting runner) cross, ending with the finish. Every result passes courseFaults.
LevelCourse generateCourse(int level, uint64_t seed, const CourseRecipe& recipe = {});
// All twenty levels, each from its own seed drawn from `seed`.
CourseFile generateCourseFile(uint64_t seed, const CourseRecipe& recipe = {});
// The course file text (TOML) of a file, as data/levels.toml is written: parseCourses reads
// it back to the same courses.
std::string courseFileText(const CourseFile& file);

}  // namespace content
