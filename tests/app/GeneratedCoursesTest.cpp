// Course files other than ours play as well as ours: seeded files of catalogue terrains in
// other orders, with lengths and heights anywhere the course check allows, played on the real
// scene and rules. The perfect player finishes and wins every level, and every rival finishes
// or is well along the course when the standings stop it.
#include <gtest/gtest.h>

#include <sstream>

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

struct GeneratedCoursesTest : ::testing::TestWithParam<uint64_t> {
    testing_support::FreshSave save;
};

TEST_P(GeneratedCoursesTest, ThePerfectPlayerWinsAndTheRivalsKeepUp) {
    const CourseFile courses = content::generateCourseFile(GetParam());
    ASSERT_TRUE(content::gameFaults(courses, "generated").empty());
    platform::World world;
    scenes::GamePlayScene::registerWith(world, courses);
    app::AutoplayPlan plan;
    plan.firstLevel = 0;
    plan.lastLevel = 19;
    plan.raceTimeout = 300;
    const app::AutoplayResult result = app::runAutoplay(world, courses, plan);
    EXPECT_TRUE(result.completed) << result.failure;
    EXPECT_EQ(result.levels.size(), 20u);
    for (const app::LevelResult& l : result.levels) {
        SCOPED_TRACE("level " + std::to_string(l.race.level) + ": " + describe(*courses.level(l.race.level)));
        EXPECT_TRUE(l.race.finished);
        EXPECT_EQ(l.playerRank, 1) << "in " << l.race.playerTime << " s";
        for (const app::RivalResult& r : l.rivals)
            EXPECT_TRUE(r.finished || r.progress > 0.6f) << r.name << " at " << r.progress;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedCoursesTest, ::testing::Range<uint64_t>(1, 21));

}  // namespace
