// Course files other than ours play as well as ours: seeded files of catalogue terrains in
// other orders, with lengths and heights anywhere the course check allows, played on the real
// scene and rules. The perfect player finishes and wins every level, and every rival finishes
// or is well along the course when the standings stop it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "app/AutoplayRun.h"
#include "content/CourseGenerator.h"
#include "content/TerrainCatalogue.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "scenes/GamePlayScene.h"
#include "support/FreshSave.h"

namespace {

using content::CourseFile;
using content::LevelCourse;
using platform::PlayerPrefs;

std::string describe(const LevelCourse& c) {
    std::ostringstream out;
    for (const content::Segment& s : c.segments) {
        const content::TerrainKind& k = content::terrainKind(s.terrain);
        out << k.name;
        if (k.hasLength) out << " " << s.length;
        if (k.hasHeight) out << " h" << s.height;
        out << ", ";
    }
    return out.str();
}

// Plays the twenty levels of the file of `seed`, each failure naming the seed, the level and
// its course.
void playSeed(uint64_t seed) {
    testing_support::FreshSave save;
    const CourseFile courses = content::generateCourseFile(seed);
    ASSERT_TRUE(content::gameFaults(courses, "generated").empty());
    platform::World world;
    scenes::GamePlayScene::registerWith(world, courses);
    app::AutoplayPlan plan;
    plan.firstLevel = 0;
    plan.lastLevel = 19;
    plan.raceTimeout = 300;
    const app::AutoplayResult result = app::runAutoplay(world, courses, plan);
    EXPECT_TRUE(result.completed) << "seed " << seed << ": " << result.failure;
    EXPECT_EQ(result.levels.size(), 20u) << "seed " << seed;
    for (const app::LevelResult& l : result.levels) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", level " + std::to_string(l.race.level) + ": " +
                     describe(*courses.level(l.race.level)));
        EXPECT_TRUE(l.race.finished);
        EXPECT_EQ(l.playerRank, 1) << "in " << l.race.playerTime << " s";
        for (const app::RivalResult& r : l.rivals)
            EXPECT_TRUE(r.finished || r.progress > 0.6f) << r.name << " at " << r.progress;
    }
}

class GeneratedCoursesTest : public ::testing::TestWithParam<uint64_t> {};

TEST_P(GeneratedCoursesTest, ThePerfectPlayerWinsAndTheRivalsKeepUp) {
    playSeed(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedCoursesTest, ::testing::Range<uint64_t>(1, 51));

// More seeds, one after the other, off by default: RACER_SEEDS=A-B (51-100 when unset)
// test_app --gtest_also_run_disabled_tests --gtest_filter='GeneratedCoursesSweep.*'.
TEST(GeneratedCoursesSweep, DISABLED_MoreSeeds) {
    uint64_t from = 51, to = 100;
    if (const char* range = std::getenv("RACER_SEEDS")) {
        char* end = nullptr;
        from = std::strtoull(range, &end, 10);
        to = *end == '-' ? std::strtoull(end + 1, nullptr, 10) : from;
        ASSERT_TRUE(from >= 1 && from <= to) << "RACER_SEEDS=" << range << ": expected A-B";
    }
    for (uint64_t seed = from; seed <= to; ++seed) playSeed(seed);
}

}  // namespace
