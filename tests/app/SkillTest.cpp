// The two skills of the autopilot on the real scene: the casual player reacts late and now and
// then presses a wrong form button first, seeded, so the same seed plays the same races.
#include <gtest/gtest.h>

#include "app/AutoplayRun.h"
#include "platform/core/Log.h"
#include "scenes/GamePlayScene.h"
#include "support/FreshSave.h"

namespace {

// What play() adds up over one autoplay run: the counts and time are sums over its levels, while
// times keeps each race's own time in level order, so that two runs can be compared race by race.
struct Totals {
    bool completed = false;
    int races = 0, finished = 0, switches = 0, wrongPicks = 0;
    double time = 0;
    std::vector<double> times;
};

Totals play(const content::CourseFile& courses, int first, int last, content::Skill skill, uint64_t seed) {
    testing_support::FreshSave save{testing_support::FreshSave::Log::AsItIs};  // the fixture keeps it quiet
    platform::World world;
    scenes::GamePlayScene::registerWith(world, courses);
    app::AutoplayPlan plan;
    plan.firstLevel = first;
    plan.lastLevel = last;
    plan.skill = skill;
    plan.seed = seed;
    app::AutoplayResult r = app::runAutoplay(world, courses, plan);
    Totals t;
    t.completed = r.completed;
    for (const app::LevelResult& l : r.levels) {
        ++t.races;
        t.finished += l.race.finished ? 1 : 0;
        t.switches += l.race.formSwitches;
        t.wrongPicks += l.race.wrongPicks;
        t.time += l.race.playerTime;
        t.times.push_back(l.race.playerTime);
    }
    return t;
}

struct SkillTest : ::testing::Test {
    content::CourseFile courses;
    void SetUp() override {
        platform::Log::setStderr(false);
        content::CourseLoad load = content::loadCourseFile(content::defaultCourseFile());
        // A failed load is fatal here, and the test framework then skips the test body, so no test
        // plays with empty courses.
        ASSERT_TRUE(load.ok());
        courses = load.file;
    }
    void TearDown() override { platform::Log::setStderr(true); }
};

TEST_F(SkillTest, TheCasualPlayerIsSlowerSlipsNowAndThenAndFinishesEveryRace) {
    Totals perfect = play(courses, 0, 19, content::Skill::Perfect, 1);
    Totals casual = play(courses, 0, 19, content::Skill::Casual, 1);
    ASSERT_TRUE(perfect.completed && casual.completed);
    EXPECT_EQ(casual.finished, 20);
    EXPECT_EQ(perfect.wrongPicks, 0);
    // About one press in eight is a wrong form, each followed by the right one.
    EXPECT_GE(casual.wrongPicks, 3);
    // An upper limit of one wrong pick in four switches: with 40 switches, 10 wrong picks pass and
    // 11 fail.
    EXPECT_LE(casual.wrongPicks * 4, casual.switches);
    EXPECT_GT(casual.switches, perfect.switches);
    // Both times are sums over 20 races, so the casual player must lose more than 8 seconds in
    // all, 0.4 a race on average.
    EXPECT_GT(casual.time, perfect.time + 20 * 0.4);
}

TEST_F(SkillTest, TheSameSeedPlaysTheSameCasualRacesAndAnotherSeedOthers) {
    Totals a = play(courses, 3, 5, content::Skill::Casual, 7);
    Totals b = play(courses, 3, 5, content::Skill::Casual, 7);
    Totals c = play(courses, 3, 5, content::Skill::Casual, 8);
    ASSERT_TRUE(a.completed && b.completed && c.completed);
    // The times are compared exactly, without a tolerance, because a replay with the same seed has
    // to repeat every step.
    EXPECT_EQ(a.times, b.times);
    EXPECT_EQ(a.switches, b.switches);
    // One differing race time is enough to make the lists unequal.
    EXPECT_NE(a.times, c.times);
}

}  // namespace
