// The analytics SDK sandbox: asynchronous dependency check on the frame clock, event records
// in order, refused calls, the upload queue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/sdk/AnalyticsSdk.h"

using platform::AnalyticsSdk;
using platform::DependencyStatus;

namespace {

struct AnalyticsSdkTest : ::testing::Test {
    platform::World world;
    AnalyticsSdk& sdk = AnalyticsSdk::of(world);
};

TEST_F(AnalyticsSdkTest, DependencyCheckCompletesOnALaterFrameAfterItsLatency) {
    sdk.dependencyLatency = 0.1f;
    std::vector<DependencyStatus> results;
    world.runFrames(1);
    sdk.checkAndFixDependencies([&](DependencyStatus s) { results.push_back(s); });
    EXPECT_TRUE(results.empty()) << "never completes inside the call";
    world.runFrames(5);  // 5/60 s < 0.1 s
    EXPECT_TRUE(results.empty());
    world.runFrames(2);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], DependencyStatus::Available);
    EXPECT_EQ(sdk.pendingChecks(), 0);
}

TEST_F(AnalyticsSdkTest, DependencyCheckIsAnsweredWhileTheGameIsPaused) {
    platform::Time::setTimeScale(0);
    int answers = 0;
    sdk.checkAndFixDependencies([&](DependencyStatus) { ++answers; });
    world.runFrames(30);
    EXPECT_EQ(answers, 1);
    platform::Time::setTimeScale(1);
}

TEST_F(AnalyticsSdkTest, DependencyResultAndItsName) {
    struct Case {
        DependencyStatus status;
        const char* name;
    };
    const std::vector<Case> cases = {
        {DependencyStatus::Available, "Available"},
        {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
        {DependencyStatus::UnavailableUpdateRequired, "UnavailableUpdateRequired"},
        {DependencyStatus::UnavailableOther, "UnavailableOther"},
    };
    for (const Case& c : cases) {
        platform::World w;
        AnalyticsSdk& s = AnalyticsSdk::of(w);
        s.dependencyResult = c.status;
        DependencyStatus got = DependencyStatus::UnavailableInvalid;
        s.checkAndFixDependencies([&](DependencyStatus r) { got = r; });
        w.runFor(1.0);
        EXPECT_EQ(got, c.status) << c.name;
        EXPECT_STREQ(platform::dependencyStatusName(c.status), c.name);
    }
}

TEST_F(AnalyticsSdkTest, EventsAreRecordedInOrderWithTheCollectionSwitch) {
    EXPECT_TRUE(sdk.logEvent("Start_Shape_Level_0"));
    sdk.setAnalyticsCollectionEnabled(true);
    EXPECT_TRUE(sdk.logEvent("Success_Shape_Level_0"));
    EXPECT_TRUE(sdk.logEvent("Next_Shape_Level_0"));
    EXPECT_EQ(sdk.eventNames(), (std::vector<std::string>{"Start_Shape_Level_0", "Success_Shape_Level_0",
                                                          "Next_Shape_Level_0"}));
    EXPECT_FALSE(sdk.events()[0].collected);
    EXPECT_TRUE(sdk.events()[1].collected);
    EXPECT_EQ(sdk.count("Next_Shape_Level_0"), 1);
}

TEST_F(AnalyticsSdkTest, RefusedCallsRecordNothing) {
    struct Case {
        std::string name;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"2X_Reward", true},
        {std::string(40, 'a'), true},
        {std::string(41, 'a'), false},
        {"", false},
    };
    for (const Case& c : cases) {
        sdk.clear();
        EXPECT_EQ(sdk.logEvent(c.name), c.accepted) << c.name.size();
        EXPECT_EQ(sdk.events().size(), c.accepted ? 1u : 0u);
    }
    sdk.clear();
    sdk.failNextLogs(2);
    EXPECT_FALSE(sdk.logEvent("A"));
    EXPECT_FALSE(sdk.logEvent("B"));
    EXPECT_TRUE(sdk.logEvent("C"));
    EXPECT_EQ(sdk.eventNames(), std::vector<std::string>{"C"});
}

TEST_F(AnalyticsSdkTest, QueuedEventsAreHandedOverOnce) {
    EXPECT_TRUE(sdk.logEvent("NotCollected"));
    sdk.setAnalyticsCollectionEnabled(true);
    EXPECT_TRUE(sdk.logEvent("First"));
    EXPECT_TRUE(sdk.logEvent("Second"));
    auto batch = sdk.takeQueued();
    ASSERT_EQ(batch.size(), 2u);
    EXPECT_EQ(batch[0].name, "First");
    EXPECT_EQ(batch[1].name, "Second");
    EXPECT_TRUE(sdk.takeQueued().empty());
    EXPECT_TRUE(sdk.logEvent("Third"));
    EXPECT_EQ(sdk.takeQueued().size(), 1u);
    EXPECT_EQ(sdk.events().size(), 4u) << "the record keeps everything";
}

}  // namespace
