// End to end on the game's own courses: the autopilot plays levels 11 to 13 headless through
// the buttons, with the unlock panel after 11 and the needle after 12 and 13.
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/AdmobAdsManager.h"
#include "app/AutoplayRun.h"
#include "content/AdsSettings.h"
#include "game/GameManager.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/device/FakeDevice.h"
#include "platform/math/Random.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/store/PlayerPrefs.h"
#include "scenes/GamePlayScene.h"
#include "scenes/SplashScene.h"
#include "support/FreshSave.h"

namespace {

using platform::PlayerPrefs;

// A fresh save; the shared ad manager, the device and the run flag are put back however a test
// ends (a failed assertion returns early).
struct StandingsEndToEnd : ::testing::Test {
    testing_support::FreshSave save;
    void TearDown() override {
        ads::AdmobAdsManager::resetShared();
        platform::Device::reset();
        game::GameManager::RunClick = false;
    }
};

TEST_F(StandingsEndToEnd, LevelsElevenToThirteenPayTheRaceBonusAndEachClaimedProduct) {
    platform::LogCapture log;
    platform::Random::global().setSeed(1);
    content::CourseLoad load = content::loadCourseFile(content::defaultCourseFile());
    ASSERT_TRUE(load.ok());
    platform::World world;
    // The whole game from its first scene: the splash's ad manager plays the claims' videos
    // (online, whatever this machine's network).
    platform::Device::installNew<platform::FakeDevice>();
    platform::Device::setProbeUrl("http://127.0.0.1:1/");
    const content::AdsSettings adsSettings;
    scenes::SplashScene::configureSdks(world, adsSettings);
    scenes::SplashScene::registerWith(world, adsSettings);
    scenes::GamePlayScene::registerWith(world, load.file);
    app::AutoplayPlan plan;
    plan.firstScene = scenes::SplashScene::kName;
    plan.firstLevel = 11;
    plan.lastLevel = 13;
    app::AutoplayResult result = app::runAutoplay(world, load.file, plan);
    ASSERT_TRUE(result.completed) << result.failure;
    ASSERT_EQ(result.levels.size(), 3u);

    float expected = 0;
    for (const app::LevelResult& l : result.levels) {
        const content::RaceRecord& r = l.race;
        SCOPED_TRACE("level " + std::to_string(r.level));
        ASSERT_EQ(r.board.size(), 4u) << "the leaderboard was built";
        EXPECT_EQ(r.board[static_cast<size_t>(r.place - 1)], "You");
        EXPECT_EQ(std::count(r.board.begin(), r.board.end(), "You"), 1);
        EXPECT_EQ(l.playerRank, r.place);
        EXPECT_EQ(l.leaderboard, r.board);
        for (const content::RivalRecord& rival : r.rivals) {
            EXPECT_GE(rival.progress, 0);
            EXPECT_LE(rival.progress, 1);
            // Finished before the standings opened (3 s after the player's finish): a full course.
            // A rival may still finish later: a flying one's sensor restarts its controller.
            if (rival.finished && rival.time < r.playerTime + 2.9) {
                EXPECT_EQ(rival.progress, 1);
            } else if (!rival.finished) {
                EXPECT_LT(rival.progress, 1);
            }
        }
        if (r.level == 11) {
            EXPECT_EQ(r.multiplier, 0) << "the unlock panel, no needle";
        } else {
            EXPECT_GE(r.multiplier, 2) << "the needle, claimed on a zone";
            EXPECT_LE(r.multiplier, 6);
        }
        expected += 600 + 600 * r.multiplier;
    }
    // The hub visits after each race pick the winnings up and pay some into buildings.
    float paid = 0;
    for (const app::HubResult& h : result.hub) paid += 50.0f * static_cast<float>(h.billsPaid);
    EXPECT_EQ(PlayerPrefs::GetFloat("TotalBonusCollected") + PlayerPrefs::GetFloat("CollectedCash") + paid,
              expected);
    // Each claim sends "2X_Reward", which the service refuses (a name must start with a
    // letter): one error line per claim, and the claims are paid in full all the same.
    const std::vector<std::string> events = platform::AnalyticsSdk::of(world).eventNames();
    EXPECT_EQ(std::count(events.begin(), events.end(), "2X_Reward"), 0);
    EXPECT_EQ(log.count("analytics: event 2X_Reward not logged"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("CLevel"), 14);
}

// Back from the hub with upgrade cash, the autopilot buys one upgrade before the race.
TEST_F(StandingsEndToEnd, TheAutopilotBuysAnUpgradeWhenItHasTheCash) {
    PlayerPrefs::SetFloat("TotalUpgradeCash", 130);
    game::GameManager::RunClick = true;
    content::CourseLoad load = content::loadCourseFile(content::defaultCourseFile());
    ASSERT_TRUE(load.ok());
    platform::World world;
    scenes::GamePlayScene::registerWith(world, load.file);
    app::AutoplayPlan plan;
    plan.firstLevel = plan.lastLevel = 3;
    app::AutoplayResult result = app::runAutoplay(world, load.file, plan);
    ASSERT_TRUE(result.completed) << result.failure;
    const std::string upgraded = result.levels.at(0).race.upgrade;
    ASSERT_FALSE(upgraded.empty());
    EXPECT_EQ(PlayerPrefs::GetInt(upgraded), 2);
    // 130 less the upgrade's 100, and 100 for each building the hub visit after the race bought.
    ASSERT_EQ(result.hub.size(), 1u);
    EXPECT_EQ(PlayerPrefs::GetFloat("TotalUpgradeCash"),
              30 + 100 * static_cast<float>(result.hub[0].bought.size()));
}

}  // namespace
