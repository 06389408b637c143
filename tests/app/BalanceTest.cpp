// Balance on the real scene and rules, over the shipped course file: every course is built
// around the forms its level offers; the autopilot playing well wins every level in 30 to 60 s
// with the best rival close behind, and switches each form in ahead of the terrain that needs
// it; a casual player wins some races and loses others.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ShippedGameTest.h"

#include "app/AutoplayRun.h"
#include "content/CourseCheck.h"
#include "content/CourseLayout.h"
#include "content/TerrainCatalogue.h"
#include "content/TerrainMatrix.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "scenes/GamePlayScene.h"

namespace {

using content::Terrain;
using game::Form;
using platform::PlayerPrefs;

struct BalanceTest : testing_app::ShippedGameTest {
    app::AutoplayResult play(int first, int last, content::Skill skill = content::Skill::Perfect,
                             uint64_t seed = 1) {
        platform::World world;
        scenes::GamePlayScene::registerWith(world, courses);
        app::AutoplayPlan plan;
        plan.firstLevel = first;
        plan.lastLevel = last;
        plan.skill = skill;
        plan.seed = seed;
        return app::runAutoplay(world, courses, plan);
    }
    const content::LevelCourse& level(int index) const {
        const content::LevelCourse* c = courses.level(index);
        EXPECT_NE(c, nullptr) << "level " << index;
        return *c;
    }
};

float speedOn(Terrain t, Form f) {
    const content::Crossing& c = content::crossing(t, f);
    return c.crosses ? c.speed : 0.0f;
}

bool hasGlideGap(const content::LevelCourse& c) {
    for (const content::Segment& s : c.segments)
        if (s.terrain == Terrain::GlideGap) return true;
    return false;
}

float bestRivalProgress(const app::LevelResult& l) {
    float best = 0;
    for (const content::RivalRecord& r : l.race.rivals) best = std::max(best, r.progress);
    return best;
}

// What the course file promises before anything is played. A form is the best choice on a
// stretch when no other offered form crosses it faster (forms the rules give the same speed
// there are equally the best choice: on road the car, bike, drill and quad bike all ride at 8).
TEST_F(BalanceTest, EveryCourseIsBuiltAroundTheFormsItsLevelOffers) {
    std::set<Terrain> used;
    double kindsEarly = 0, kindsLate = 0;
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE("level " + std::to_string(i));
        const content::LevelCourse& c = level(i);
        const std::vector<Form> offered = content::offeredForms(i);
        for (Form f : offered) {
            bool best = false;
            for (const content::Segment& s : c.segments) {
                float fastest = 0;
                for (Form g : offered) fastest = std::max(fastest, speedOn(s.terrain, g));
                best = best || (speedOn(s.terrain, f) > 0 && speedOn(s.terrain, f) >= fastest);
            }
            EXPECT_TRUE(best) << game::formInfo(f).name << " is the best choice nowhere";
        }
        // The terrain changes every few seconds: no stretch takes more than 8 s at the speed
        // of the fastest offered form (or the starting runner's, where none crosses it).
        const content::CourseLayout layout = content::layoutCourse(c);
        std::set<Terrain> kinds;
        for (const content::PlacedSegment& p : layout.segments) {
            const Terrain t = p.segment.terrain;
            used.insert(t);
            if (t == Terrain::Road || t == Terrain::Finish) continue;
            kinds.insert(t);
        }
        for (size_t k = 0; k + 1 < layout.segments.size(); ++k) {
            const content::PlacedSegment& p = layout.segments[k];
            float speed = speedOn(p.segment.terrain, Form::Character);
            for (Form g : offered) speed = std::max(speed, speedOn(p.segment.terrain, g));
            ASSERT_GT(speed, 0) << "segment " << k;
            EXPECT_LE((p.z1 - p.z0) / speed, 8.0f)
                << "segment " << k << ", " << content::terrainName(p.segment.terrain);
        }
        (i < 10 ? kindsEarly : kindsLate) += static_cast<double>(kinds.size()) / 10;
    }
    // Every kind of the catalogue is used somewhere (drill passages bring the balloons).
    for (const content::TerrainKind& k : content::terrainCatalogue())
        EXPECT_TRUE(used.count(k.terrain)) << k.name << " is used by no level";
    // Later levels mix more kinds.
    EXPECT_GT(kindsLate, kindsEarly);
}

// One whole game played well: every race won, lasting 30 to 60 s, later ones longer, the best
// rival past 80 % of the course when the standings stop the racers, and the forms switched in
// ahead of the terrain rather than after a stall.
TEST_F(BalanceTest, ThePerfectPlayerWinsEveryLevelWithTheBestRivalClose) {
    app::AutoplayResult result = play(0, 19);
    ASSERT_TRUE(result.completed) << result.failure;
    ASSERT_EQ(result.levels.size(), 20u);
    int switches = 0, stalled = 0, glideLevels = 0;
    double early = 0, late = 0;
    for (const app::LevelResult& l : result.levels) {
        SCOPED_TRACE("level " + std::to_string(l.race.level));
        EXPECT_TRUE(l.race.finished);
        EXPECT_EQ(l.playerRank, 1);
        EXPECT_GE(l.race.playerTime, 30.0);
        EXPECT_LE(l.race.playerTime, 60.0);
        EXPECT_GE(bestRivalProgress(l), 0.80f);
        if (hasGlideGap(level(l.race.level))) ++glideLevels;
        (l.race.level < 10 ? early : late) += l.race.playerTime / 10;
        switches += l.race.formSwitches;
        stalled += l.race.stalledSwitches;
    }
    EXPECT_EQ(glideLevels, 6);
    EXPECT_GT(late, early + 5);
    EXPECT_GT(switches, 150);
    EXPECT_LE(stalled, 2) << "of " << switches << " switches";
}

// A casual player (late reactions, a wrong button now and then) over the whole game, per seed:
// it finishes every race and wins between 30 % and 80 % of them. Each of the five seeds keeps
// to that on its own, so the five together do too; each runs as a test of its own.
class CasualBalance : public BalanceTest, public testing::WithParamInterface<uint64_t> {};

TEST_P(CasualBalance, TheCasualPlayerWinsSomeRacesAndLosesOthers) {
    app::AutoplayResult result = play(0, 19, content::Skill::Casual, GetParam());
    ASSERT_TRUE(result.completed) << result.failure;
    ASSERT_EQ(result.levels.size(), 20u);
    int wins = 0;
    for (const app::LevelResult& l : result.levels) {
        EXPECT_TRUE(l.race.finished) << "level " << l.race.level;
        wins += l.playerRank == 1 ? 1 : 0;
    }
    EXPECT_GE(wins, 6) << "of 20";
    EXPECT_LE(wins, 16) << "of 20";
}

INSTANTIATE_TEST_SUITE_P(FiveSeeds, CasualBalance, testing::Values(1u, 2u, 3u, 4u, 5u));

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

// The car leaves water at 5 and keeps that speed until a switch. On a level where every other
// form stands still on road (the Glider and the Boat), the player switches away and back for a
// moment to ride the long road after the water at 8 again.
TEST_F(BalanceTest, TheCarGetsItsSpeedBackAfterWater) {
    for (content::LevelCourse& c : courses.levels)
        if (c.index == 12)
            c.segments = {{Terrain::Road, 20, 0},
                          {Terrain::Water, 20, 0},
                          {Terrain::Road, 120, 0},
                          {Terrain::Finish, 0, 0}};
    PlayerPrefs::SetInt("CLevel", 12);
    app::AutoplayResult result = play(12, 12);
    ASSERT_TRUE(result.completed) << result.failure;
    ASSERT_EQ(result.levels.size(), 1u);
    const app::LevelResult& l = result.levels[0];
    EXPECT_TRUE(l.race.finished);
    // About 23 s with the speed back; at 5 over the last road it would take 9 s more.
    EXPECT_LT(l.race.playerTime, 26.0);
    EXPECT_EQ(l.playerRank, 1);
}

// The starting runner is kept for stairs at the start of a level that has no button for it:
// the run-up goes straight into stairs, and no button would bring the runner back.
TEST_F(BalanceTest, TheStartingRunnerTakesTheStairsAtTheStart) {
    for (content::LevelCourse& c : courses.levels)
        if (c.index == 3)  // offers the Glider, the SnowMobile and the Bike
            c.segments = {{Terrain::Stairs, 20, 0}, {Terrain::Road, 40, 0}, {Terrain::Finish, 0, 0}};
    PlayerPrefs::SetInt("CLevel", 3);
    app::AutoplayResult result = play(3, 3);
    ASSERT_TRUE(result.completed) << result.failure;
    ASSERT_EQ(result.levels.size(), 1u);
    EXPECT_TRUE(result.levels[0].race.finished);
    EXPECT_EQ(result.levels[0].race.stalledSwitches, 0);
    EXPECT_EQ(result.levels[0].race.formSwitches, 1);  // the Bike, once off the stairs
}

}  // namespace
