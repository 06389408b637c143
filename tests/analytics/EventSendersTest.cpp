// The event catalogue on the real "GamePlay" scene: who sends what, and a refused event that
// costs the game nothing (every sender's saving steps run all the same).
#include <gtest/gtest.h>

#include "analytics/EventCatalogue.h"
#include "analytics/FirebaseEventHandler.h"
#include "analytics/FirebaseHandler.h"
#include "analytics/Logging.h"
#include "app/AutoplayRun.h"
#include "content/CourseData.h"
#include "game/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/device/FakeDevice.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/store/PlayerPrefs.h"
#include "scenes/GamePlayScene.h"
#include "support/FreshSave.h"

namespace {

using analytics::GameEvent;
using platform::PlayerPrefs;

// Checks event names, the debug log, and how the game scene behaves around its analytics. The
// first two tests call single functions; the others load the real scene on the shipped courses and
// read the names that the analytics SDK took in. One follows the two loggers through the race, the
// hub and a reload. The last makes the SDK refuse level 0's events and checks that progress is
// saved as if they had gone through.
TEST(EventCatalogue, NamesAsTheServiceReceivesThem) {
    struct Case {
        GameEvent event;
        int number;
        const char* name;
    };
    // Each kind of event is tried with a different number, one and two digits long, and 0 must be
    // written out as well.
    const Case cases[] = {
        {GameEvent::StartShapeLevel, 0, "Start_Shape_Level_0"},
        {GameEvent::SuccessShapeLevel, 19, "Success_Shape_Level_19"},
        {GameEvent::NextShapeLevel, 7, "Next_Shape_Level_7"},
        {GameEvent::StartCashLevel, 1, "Start_Cash_Level_1"},
        {GameEvent::SuccessCashLevel, 14, "Success_Cash_Level_14"},
        {GameEvent::NextCashLevel, 0, "Next_Cash_Level_0"},
    };
    for (const Case& c : cases) EXPECT_EQ(analytics::eventName(c.event, c.number), c.name);
    // Called without a number, and the name must then end without one.
    EXPECT_EQ(analytics::eventName(GameEvent::TwoXReward), "2X_Reward");
}

TEST(LoggingTest, WritesAnyValueAsOneDebugLine) {
    platform::LogCapture log;
    analytics::Logging::Log("QV >> banner loaded");
    analytics::Logging::Log(std::string("text"));
    analytics::Logging::Log(12.5);
    analytics::Logging::Log(7);
    // Numbers come out in short form: 12.5 without trailing zeros, 7 without a decimal point.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"QV >> banner loaded", "text", "12.5", "7"}));
    EXPECT_TRUE(log.errors().empty());
}

// The save is a member, so it is in place before SetUp and lasts until after TearDown; each test
// gets a fixture of its own.
struct GamePlayEvents : ::testing::Test {
    testing_support::FreshSave save;
    content::CourseFile courses;
    void SetUp() override {
        platform::Device::installNew<platform::FakeDevice>();
        content::CourseLoad load = content::loadCourseFile(content::defaultCourseFile());
        // A fatal failure in SetUp keeps the test body from running, so no test plays on courses
        // that failed to load.
        ASSERT_TRUE(load.ok());
        courses = load.file;
    }
    void TearDown() override { platform::Device::reset(); }
};

TEST_F(GamePlayEvents, TheFirstRaceSendsItsStartAndBothLoggersServeTheRaceAndTheHub) {
    platform::World world;
    scenes::GamePlayScene::registerWith(world, courses);
    world.loadScene(scenes::GamePlayScene::kName);
    world.runFrames(1);
    platform::AnalyticsSdk& sdk = platform::AnalyticsSdk::of(world);
    // The start event is due after a single frame, with nothing pressed.
    EXPECT_EQ(sdk.eventNames(), std::vector<std::string>{"Start_Shape_Level_0"});
    // The initialisation is checked only after five seconds of world time; the test does not ask
    // for it on the first frame.
    world.runFor(5);
    EXPECT_TRUE(sdk.collectionEnabled());
    EXPECT_TRUE(analytics::FirebaseEventHandler::instance->firebaseInitialized);

    game::GameManager& gm = *game::GameManager::Instance;
    // Swaps the race part for the hub part by hand. A logger placed under the race part would turn
    // inactive here and fail the checks below.
    gm.ShapeGP->SetActive(false);
    gm.CashGP->SetActive(true);  // the hub's part of the scene
    world.runFrames(1);
    // Fatal, because both references are followed right after.
    ASSERT_TRUE(analytics::FirebaseHandler::instance);
    ASSERT_TRUE(analytics::FirebaseEventHandler::instance);
    EXPECT_TRUE(analytics::FirebaseHandler::instance->gameObject().activeInHierarchy());
    EXPECT_TRUE(analytics::FirebaseEventHandler::instance->gameObject().activeInHierarchy());

    // A reload builds fresh loggers; the old ones read as none, never as a destroyed object.
    platform::Ref<analytics::FirebaseHandler> before = analytics::FirebaseHandler::instance;
    world.loadScene(scenes::GamePlayScene::kName);
    world.runFrames(1);
    EXPECT_FALSE(before) << "the old scene's logger is gone";
    ASSERT_TRUE(analytics::FirebaseHandler::instance);
    EXPECT_TRUE(analytics::FirebaseHandler::instance->gameObject().activeInHierarchy());
}

TEST_F(GamePlayEvents, RefusedRaceEventsCostNoSavedState) {
    platform::World world;
    scenes::GamePlayScene::registerWith(world, courses);
    platform::AnalyticsSdk& sdk = platform::AnalyticsSdk::of(world);
    // Set up before the run, since the first of these events is sent as soon as the scene is up.
    // Only level 0 is refused, so level 1 shows in the same run that later events still get
    // through.
    for (const char* name : {"Start_Shape_Level_0", "Success_Shape_Level_0", "Next_Shape_Level_0"})
        sdk.refuse(name);
    platform::LogCapture log;
    app::AutoplayPlan plan;
    plan.firstLevel = 0;
    plan.lastLevel = 1;
    app::AutoplayResult result = app::runAutoplay(world, courses, plan);
    ASSERT_TRUE(result.completed) << result.failure;
    // Levels 0 and 1 each moved the save on by one, although all of level 0's events were refused.
    EXPECT_EQ(PlayerPrefs::GetInt("CLevel"), 2);
    // The total over both races; if a refusal had cut level 0's saving short, its share would be
    // missing.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("TotalBonusCollected"), 1200);
    // Refused names do not appear. The last entry comes from the scene after level 1, which starts
    // level 2 before the run ends.
    EXPECT_EQ(sdk.eventNames(), (std::vector<std::string>{"Start_Shape_Level_1", "Success_Shape_Level_1",
                                                          "Next_Shape_Level_1", "Start_Shape_Level_2"}));
    std::vector<std::string> refused;
    // Keeps the part before " not logged", so the reason that follows is not compared.
    for (const std::string& e : log.errors())
        if (e.find(" not logged: ") != std::string::npos)
            refused.push_back(e.substr(0, e.find(" not logged")));
    // An exact list: an event reported twice would fail as surely as one not reported.
    EXPECT_EQ(refused, (std::vector<std::string>{"analytics: event Start_Shape_Level_0",
                                                 "analytics: event Success_Shape_Level_0",
                                                 "analytics: event Next_Shape_Level_0"}))
        << "one error line each";
}

}  // namespace
