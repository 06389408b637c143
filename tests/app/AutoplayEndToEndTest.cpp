// End to end: a fresh save, the autopilot plays levels 0 to 2 through the game's own buttons,
// with everything between races, and the saved state comes out as the rules say.
#include <gtest/gtest.h>

#include "ShippedGameTest.h"

#include <nlohmann/json.hpp>

#include "app/AutoplayRun.h"
#include "app/Report.h"
#include "content/CourseLayout.h"
#include "game/CourseController.h"
#include "game/FormTable.h"
#include "game/GameManager.h"
#include "platform/core/Log.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/store/PlayerPrefs.h"
#include "scenes/GamePlayScene.h"
#include "support/FreshSave.h"

namespace {

using platform::PlayerPrefs;

// Lets the autopilot play the game through its own buttons and checks the result, the saved keys
// and the events sent. The tests build a world, register the game scene on the fixture's courses
// and hand both to runAutoplay with a range of levels. The whole-game test reads a run made by a
// helper instead, and the report test fills in a result by hand without playing. At the end, a
// parameterised test drives the scene directly, with the player held back, to see whether the
// rivals finish unaided.
struct AutoplayTest : testing_app::ShippedGameTest {};

TEST_F(AutoplayTest, LevelsZeroToTwoFinishAndTheHubRunButtonLeadsToLevelThree) {
    platform::World world;
    scenes::GamePlayScene::registerWith(world, courses);
    app::AutoplayPlan plan;
    plan.firstLevel = 0;
    plan.lastLevel = 2;
    app::AutoplayResult result = app::runAutoplay(world, courses, plan);
    // The failure text names what stopped the run; the checks below would only show its
    // after-effects.
    ASSERT_TRUE(result.completed) << result.failure;
    ASSERT_EQ(result.levels.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(result.levels[static_cast<size_t>(i)].race.level, i);
        EXPECT_TRUE(result.levels[static_cast<size_t>(i)].race.finished);
        EXPECT_GT(result.levels[static_cast<size_t>(i)].race.formSwitches, 0);
    }
    // Fatal, as the first hub visit is read below.
    ASSERT_EQ(result.hub.size(), 1u) << "only level 2 leads through the hub";
    EXPECT_EQ(result.hub[0].afterLevel, 2);
    EXPECT_EQ(PlayerPrefs::GetInt("CLevel"), 3);
    // Three races' bonuses, all picked up in the hub and the first building (250) paid.
    EXPECT_EQ(result.hub[0].billsCollected, 36);
    // The counts fit bills of 50: 36 x 50 = 1800 picked up, 5 x 50 = 250 paid, and the 1550 left
    // over is the CollectedCash checked below.
    EXPECT_EQ(result.hub[0].billsPaid, 5);
    EXPECT_EQ(result.hub[0].bought, std::vector<int>{0});
    // The race bonuses wait under this key until the hub; picking up all the bills brings it to
    // zero.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("TotalBonusCollected"), 0);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("CollectedCash"), 1550);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("BonusCollected"), 600);
    std::vector<std::string> expected;
    // Nine race events in the order they are sent, three for each level. The hub comes only after
    // level 2, so no cash event falls between them.
    for (int i = 0; i < 3; ++i)
        for (const char* e : {"Start_Shape_Level_", "Success_Shape_Level_", "Next_Shape_Level_"})
            expected.push_back(e + std::to_string(i));
    // Hub levels are counted apart from race levels: the first visit is 0 although it follows race
    // 2. Buying its building completes that level and starts the next.
    for (const char* e :
         {"Start_Cash_Level_0", "Success_Cash_Level_0", "Next_Cash_Level_0", "Start_Cash_Level_1"})
        expected.push_back(e);
    // Sent once the hub's run button has led back to the race.
    expected.push_back("Start_Shape_Level_3");
    EXPECT_EQ(platform::AnalyticsSdk::of(world).eventNames(), expected);
}

// The whole game, levels 0 to 19, as `racer --headless --autoplay --levels 0-19` plays it:
// every race is finished, the hub is entered after levels 2 to 18 (not after 19, whose
// "next" starts the game over with a reload), and the save comes back to level 0.
TEST_F(AutoplayTest, AllTwentyLevelsFinishAndTheHubComesBetweenLevelsTwoAndEighteen) {
    const testing_app::WholeGameRun& run = testing_app::wholeGameRun();
    const app::AutoplayResult& result = run.result;
    ASSERT_TRUE(result.completed) << result.failure;
    ASSERT_EQ(result.levels.size(), 20u);
    for (size_t i = 0; i < 20; ++i) {
        // Adds the level to the message of any check that fails in this pass.
        SCOPED_TRACE("level " + std::to_string(i));
        EXPECT_EQ(result.levels[i].race.level, static_cast<int>(i));
        EXPECT_TRUE(result.levels[i].race.finished);
        EXPECT_GT(result.levels[i].race.formSwitches, 0);
    }
    std::vector<int> hubAfter;
    // Only the order and place of the visits matter here, so the rest of each hub result is
    // dropped.
    for (const app::HubResult& h : result.hub) hubAfter.push_back(h.afterLevel);
    EXPECT_EQ(hubAfter, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
    EXPECT_EQ(run.report["saved"]["CLevel"], 0);
}

TEST_F(AutoplayTest, TheSameSeedPlaysTheSameRace) {
    // The world is local to the lambda, so nothing in the scene carries over from one race to the
    // next.
    auto play = [&] {  // each race on a fresh save of its own, the fixture's back afterwards
        testing_support::FreshSave raceSave{testing_support::FreshSave::Log::AsItIs};
        platform::World world;
        scenes::GamePlayScene::registerWith(world, courses);
        app::AutoplayPlan plan;
        // A range of one level, so its race is the first entry of the result.
        plan.firstLevel = plan.lastLevel = 4;
        return app::runAutoplay(world, courses, plan);
    };
    // The declarators are initialised from left to right: the first race has ended and its save is
    // gone before the second begins.
    app::AutoplayResult a = play(), b = play();
    ASSERT_TRUE(a.completed && b.completed);
    // Compared exactly, without a tolerance: the same steps must give the same bits.
    EXPECT_EQ(a.levels[0].race.playerTime, b.levels[0].race.playerTime);
    EXPECT_EQ(a.levels[0].race.formSwitches, b.levels[0].race.formSwitches);
}

TEST_F(AutoplayTest, ReportCarriesTheRunAndTheSavedKeys) {
    app::AutoplayResult r;
    app::LevelResult l;
    l.playerRank = 1;
    l.race.level = 0;
    l.race.finished = true;
    // 41.25 has an exact binary form, so it can be compared exactly after the trip through text.
    l.race.playerTime = 41.25;
    l.race.formSwitches = 7;
    l.leaderboard = {"You", "Ai-Shapes-1"};
    // Progress is left out here and must appear in the report as 0.0.
    l.rivals = {{"Ai-Shapes-1", false, 0}};
    r.levels.push_back(l);
    // The report takes its saved keys from the store and not from the result, so they are set
    // here.
    PlayerPrefs::SetInt("CLevel", 1);
    PlayerPrefs::SetFloat("TotalBonusCollected", 600);
    // The quote inside the second name would end the JSON string early if the report did not
    // escape it.
    std::string text = app::reportJson(r, {"Start_Shape_Level_0", "quote\"d"});
    // Tested before parsing, since parse throws on bad text; this way the text itself is shown.
    ASSERT_TRUE(nlohmann::json::accept(text)) << text;
    nlohmann::json json = nlohmann::json::parse(text);
    const nlohmann::json& level = json["levels"][0];
    EXPECT_EQ(level["level"], 0);
    EXPECT_EQ(level["finished"], true);
    EXPECT_EQ(level["player_time"], 41.25);
    EXPECT_EQ(level["player_rank"], 1);
    EXPECT_EQ(level["form_switches"], 7);
    EXPECT_EQ(level["leaderboard"], nlohmann::json({"You", "Ai-Shapes-1"}));
    EXPECT_EQ(
        level["rivals"][0],
        nlohmann::json({{"name", "Ai-Shapes-1"}, {"finished", false}, {"time", 0.0}, {"progress", 0.0}}));
    // Whole objects are compared, so an extra key fails as well. ConsentAd was never set and must
    // still be reported, as 0.
    EXPECT_EQ(json["saved"],
              nlohmann::json({{"CLevel", 1}, {"TotalBonusCollected", 600.0}, {"ConsentAd", 0}}));
    EXPECT_EQ(json["ads"], nlohmann::json({{"app_open_shown", 0},
                                           {"interstitials_shown", 0},
                                           {"rewarded_shown", 0},
                                           {"rewards_earned", 0},
                                           {"loads", 0},
                                           {"non_personalised_loads", 0}}));
    EXPECT_EQ(json["events"], nlohmann::json({"Start_Shape_Level_0", "quote\"d"}));
    // No hub visit must give an empty array; a key left out would read as null and fail.
    EXPECT_EQ(json["hub"], nlohmann::json::array());
}

}  // namespace

namespace {

// The rivals race by their own rules: with the player held at the start, all three reach the
// finish line of each of the first three levels.
class RivalsFinishTest : public AutoplayTest, public ::testing::WithParamInterface<int> {};

TEST_P(RivalsFinishTest, AllThreeRivalsReachTheFinish) {
    const int level = GetParam();
    // Comes before the scene is loaded, so that the scene is built for this level.
    PlayerPrefs::SetInt("CLevel", level);
    platform::World world;
    scenes::GamePlayScene::registerWith(world, courses);
    world.loadScene(scenes::GamePlayScene::kName);
    world.runFrames(2);
    game::GameManager* gm = game::GameManager::Instance.get();
    ASSERT_NE(gm, nullptr);
    gm->OnPressPlay();
    // Pressing play does not have to start the race at once; 2.6 seconds are allowed, and the next
    // line makes sure it is on.
    world.runFor(2.6);
    ASSERT_TRUE(gm->raceBegan());
    // Done only now that the race is on, so the start itself runs as usual.
    gm->playerController()->setEnabled(false);  // the player stays at the start
    // Worked out with the layout function from the level's course, so the line is right for each
    // level without a number written here.
    const float finishZ = content::layoutCourse(*courses.level(level)).finishZ;
    platform::GameObject* rivals[3] = {gm->Shape1.get(), gm->Shape2.get(), gm->Shape3.get()};
    bool finished[3] = {false, false, false};
    // At most 7200 frames, two minutes at 60 a second, so a rival that gets stuck fails the test
    // and does not hang it. The loop ends early once all three are in.
    for (int frame = 0; frame < 60 * 120 && !(finished[0] && finished[1] && finished[2]); ++frame) {
        world.step(world.fixedFrameTime);
        // The |= keeps a finish once seen, even if the rival's position later falls behind the
        // line again.
        for (int i = 0; i < 3; ++i) finished[i] |= game::shownBodyPosition(*rivals[i]).z >= finishZ;
    }
    // One check per rival, so a failure names each one that did not arrive.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(finished[i]) << rivals[i]->name << " on level " << level;
}

// Each level becomes a test of its own, with a new fixture and a new save.
INSTANTIATE_TEST_SUITE_P(FirstLevels, RivalsFinishTest, ::testing::Values(0, 1, 2));

}  // namespace
