// Balance on the real scene and rules: the autopilot, playing well, wins every level of the
// shipped course file, glide gaps included, and switches each form in ahead of the terrain
// that needs it instead of riding into it and stalling first.
#include <gtest/gtest.h>

#include "ShippedGameTest.h"

#include "app/AutoplayRun.h"
#include "content/CourseLayout.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "scenes/GamePlayScene.h"

namespace {

using content::Terrain;
using platform::PlayerPrefs;

struct BalanceTest : testing_app::ShippedGameTest {
    app::AutoplayResult play(int first, int last) {
        platform::World world;
        scenes::GamePlayScene::registerWith(world, courses);
        app::AutoplayPlan plan;
        plan.firstLevel = first;
        plan.lastLevel = last;
        return app::runAutoplay(world, courses, plan);
    }
};

bool hasGlideGap(const content::LevelCourse& c) {
    for (const content::Segment& s : c.segments)
        if (s.terrain == Terrain::GlideGap) return true;
    return false;
}

TEST_F(BalanceTest, ThePlayerWinsEveryLevelAndSwitchesAheadOfTheTerrain) {
    app::AutoplayResult result = play(0, 19);
    ASSERT_TRUE(result.completed) << result.failure;
    ASSERT_EQ(result.levels.size(), 20u);
    int switches = 0, stalled = 0, glideLevels = 0;
    for (const app::LevelResult& l : result.levels) {
        SCOPED_TRACE("level " + std::to_string(l.race.level));
        EXPECT_TRUE(l.race.finished);
        EXPECT_EQ(l.playerRank, 1);
        // A glide gap costs no more than the rivals lose at it: the player is first over the
        // line there as anywhere else.
        if (hasGlideGap(*courses.level(l.race.level))) ++glideLevels;
        switches += l.race.formSwitches;
        stalled += l.race.stalledSwitches;
    }
    EXPECT_EQ(glideLevels, 6);
    EXPECT_GT(switches, 80);
    EXPECT_LE(stalled, 2) << "of " << switches << " switches";
}

// A glide gap taking off high above its landing (after a climb): the landing road reaches past
// where the glider comes down, and the player lands, goes on as a road form and wins.
TEST_F(BalanceTest, AGlideGapAfterAClimbIsCrossedAndWon) {
    content::LevelCourse* level16 = nullptr;
    for (content::LevelCourse& c : courses.levels)
        if (c.index == 16) level16 = &c;  // offers the Glider, the Car and the runner
    ASSERT_NE(level16, nullptr);
    level16->segments = {{Terrain::Road, 20, 0},     {Terrain::Climb, 0, 8}, {Terrain::Road, 12, 0},
                         {Terrain::GlideGap, 12, 0}, {Terrain::Road, 30, 0}, {Terrain::Finish, 0, 0}};
    const content::CourseLayout layout = content::layoutCourse(*level16);
    const content::PlacedSegment& gap = layout.segments[3];
    EXPECT_GT(gap.z1 - gap.z0, 1 + 12 + content::CourseGeometry::kGlideMinLanding);

    PlayerPrefs::SetInt("CLevel", 16);
    app::AutoplayResult result = play(16, 16);
    ASSERT_TRUE(result.completed) << result.failure;
    ASSERT_EQ(result.levels.size(), 1u);
    const app::LevelResult& l = result.levels[0];
    EXPECT_TRUE(l.race.finished);
    EXPECT_EQ(l.playerRank, 1);
    EXPECT_EQ(l.race.stalledSwitches, 0);
}

}  // namespace
