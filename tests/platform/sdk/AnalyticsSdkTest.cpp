// The analytics SDK sandbox: the dependency check answered on the frame thread, the name rules
// of a log call, and what an accepted event carries.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sdk/AnalyticsSdk.h"

using platform::AnalyticsFailure;
using platform::AnalyticsParameter;
using platform::AnalyticsSdk;
using platform::DependencyStatus;

namespace {

// The SDK belongs to a world, so each test starts with a fresh one. The order of the members
// matters: sdk is looked up from world, which must be constructed first.
struct AnalyticsSdkTest : ::testing::Test {
    platform::World world;
    AnalyticsSdk& sdk = AnalyticsSdk::of(world);
};

TEST_F(AnalyticsSdkTest, DependencyCheckCompletesOnALaterFrameAfterItsLatency) {
    sdk.dependencyLatency = 0.1f;
    std::vector<DependencyStatus> results;
    world.runFrames(1);
    // The callback refers to results on this test's stack, so the answer has to come while the
    // test still runs.
    ASSERT_TRUE(sdk.checkAndFixDependencies([&](DependencyStatus s) { results.push_back(s); }));
    EXPECT_TRUE(results.empty()) << "never completes inside the call";
    world.runFrames(5);  // 5/60 s < 0.1 s
    EXPECT_TRUE(results.empty());
    // Seven frames since the call make 7/60 s, about 0.117 s, which is past the latency of 0.1 s.
    world.runFrames(2);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], DependencyStatus::Available);
    // An answered check is no longer pending, so it cannot be answered again on a later frame.
    EXPECT_EQ(sdk.pendingChecks(), 0);
}

TEST_F(AnalyticsSdkTest, DependencyCheckIsAnsweredWhileTheGameIsPaused) {
    // A scale of 0 stops scaled game time, so the check completes only if its latency is counted
    // in unscaled time. The scale is set through a static call and is put back at the end, so that
    // the next test does not start paused.
    platform::Time::setTimeScale(0);
    int answers = 0;
    ASSERT_TRUE(sdk.checkAndFixDependencies([&](DependencyStatus) { ++answers; }));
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
        {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
        {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
        {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
        {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
        {DependencyStatus::UnavailableUpdateRequired, "UnavailableUpdateRequired"},
        {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
        {DependencyStatus::UnavailableOther, "UnavailableOther"},
    };
    for (const Case& c : cases) {
        // A world for each case, so no check or setting from one status reaches the next.
        platform::World w;
        AnalyticsSdk& s = AnalyticsSdk::of(w);
        s.dependencyResult = c.status;
        // Starts at a value other than the expected one, so a callback that never runs fails the
        // comparison instead of passing by luck.
        DependencyStatus got = c.status == DependencyStatus::Available ? DependencyStatus::UnavailableOther
                                                                       : DependencyStatus::Available;
        ASSERT_TRUE(s.checkAndFixDependencies([&](DependencyStatus r) { got = r; }));
        w.runFor(1.0);
        EXPECT_EQ(got, c.status) << c.name;
        // STREQ compares the characters; EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(platform::dependencyStatusName(c.status), c.name);
    }
}

TEST_F(AnalyticsSdkTest, ACheckThatCannotStartNeverAnswers) {
    // The false return is the only sign the caller gets: the callback is dropped and the counter
    // of started checks stays at 0.
    sdk.failCheckStart = true;
    int answers = 0;
    EXPECT_FALSE(sdk.checkAndFixDependencies([&](DependencyStatus) { ++answers; }));
    world.runFor(2);
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(sdk.dependencyChecksStarted(), 0);
}

TEST_F(AnalyticsSdkTest, AWorldGoneBeforeTheAnswerDropsTheCheck) {
    int answers = 0;
    {
        platform::World w;
        ASSERT_TRUE(AnalyticsSdk::of(w).checkAndFixDependencies([&](DependencyStatus) { ++answers; }));
    }
    // The other world runs on for longer than the check would need. An answer that had outlived
    // its own world would arrive here, and answers still exists to count it.
    world.runFor(1);
    EXPECT_EQ(answers, 0);
}

TEST_F(AnalyticsSdkTest, NameRules) {
    struct Case {
        std::string name;
        AnalyticsFailure failure;
    };
    // The limit is tried on both sides: 40 characters pass and 41 do not. The last name ends in a
    // letter encoded as two bytes of UTF-8, which shows that only ASCII letters count.
    const std::vector<Case> cases = {
        {"Start_Shape_Level_0", AnalyticsFailure::None},
        {"a", AnalyticsFailure::None},
        {"Z9_", AnalyticsFailure::None},
        {std::string(40, 'a'), AnalyticsFailure::None},
        {std::string(41, 'a'), AnalyticsFailure::InvalidName},
        {"", AnalyticsFailure::InvalidName},
        {"2X_Reward", AnalyticsFailure::InvalidName},  // starts with a digit
        {"_Start", AnalyticsFailure::InvalidName},
        {"Start Level", AnalyticsFailure::InvalidName},
        {"Start-Level", AnalyticsFailure::InvalidName},
        {"Start_Level_-1", AnalyticsFailure::InvalidName},
        {"Niveau_\xc3\xa9", AnalyticsFailure::InvalidName},
    };
    for (const Case& c : cases) {
        sdk.clear();
        // Read again for each name, because the check below needs only the growth: one more for an
        // accepted name, none for a refused one.
        size_t queued = sdk.queue().size();
        platform::LogEventResult r = sdk.logEvent(c.name);
        EXPECT_EQ(r.failure, c.failure) << "\"" << c.name << "\"";
        // Works both ways: an accepted event must have no message, and a refused one must have
        // some.
        EXPECT_EQ(r.ok(), r.message.empty()) << "a failure says why: \"" << c.name << "\"";
        EXPECT_EQ(sdk.events().size(), r.ok() ? 1u : 0u) << "a refused event is not recorded";
        EXPECT_EQ(sdk.queue().size(), queued + sdk.events().size()) << "nor queued";
    }
}

TEST_F(AnalyticsSdkTest, ParameterRules) {
    struct Case {
        std::vector<AnalyticsParameter> parameters;
        AnalyticsFailure failure;
    };
    // A text value may have 100 characters but not 101. The last two cases have a sound value
    // under a bad name, so the name alone causes the refusal.
    const std::vector<Case> cases = {
        {{{"level", std::int64_t{3}}, {"ratio", 0.5}, {"world", std::string("W")}}, AnalyticsFailure::None},
        {{{"text", std::string(100, 'x')}}, AnalyticsFailure::None},
        {{{"text", std::string(101, 'x')}}, AnalyticsFailure::InvalidParameter},
        {{{"1st", std::int64_t{1}}}, AnalyticsFailure::InvalidParameter},
        {{{"", std::int64_t{1}}}, AnalyticsFailure::InvalidParameter},
    };
    // "Level" is a valid event name, so a failure can only come from the parameters.
    for (const Case& c : cases) EXPECT_EQ(sdk.logEvent("Level", c.parameters).failure, c.failure);
}

TEST_F(AnalyticsSdkTest, InjectedFailuresAndRefusedNames) {
    // The count is used up by calls, whatever their names: A and B take the two failures and C
    // passes.
    sdk.failNextLogs(2);
    EXPECT_EQ(sdk.logEvent("A").failure, AnalyticsFailure::Refused);
    EXPECT_EQ(sdk.logEvent("B").failure, AnalyticsFailure::Refused);
    EXPECT_TRUE(sdk.logEvent("C"));
    // Unlike the count above, this holds for a name and does not wear off, so D is refused the
    // second time as well.
    sdk.refuse("D");
    EXPECT_EQ(sdk.logEvent("D").failure, AnalyticsFailure::Refused);
    EXPECT_EQ(sdk.logEvent("D").failure, AnalyticsFailure::Refused);
    EXPECT_TRUE(sdk.logEvent("E"));
    // The four refused calls leave no trace in the list of events.
    EXPECT_EQ(sdk.eventNames(), (std::vector<std::string>{"C", "E"}));
}

TEST_F(AnalyticsSdkTest, AcceptedEventsAreRecordedInOrderWithUniqueIdsAndTheTime) {
    platform::LogCapture log;
    // Taken just before and after the loop, so each event's time must lie between the two. The
    // limits are inclusive, since the clock may not advance between two calls.
    auto before = std::chrono::system_clock::now().time_since_epoch();
    // The 200 events share 20 names, so only their ids tell them apart.
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(sdk.logEvent("Start_Shape_Level_" + std::to_string(i % 20)));
    auto after = std::chrono::system_clock::now().time_since_epoch();
    std::set<std::string> ids;
    for (const auto& e : sdk.events()) {
        EXPECT_EQ(e.id.size(), 32u);
        // npos means that no character outside the set was found: the id is lowercase hex
        // throughout.
        EXPECT_EQ(e.id.find_first_not_of("0123456789abcdef"), std::string::npos) << e.id;
        ids.insert(e.id);
        EXPECT_GE(e.timeUnixNano, std::chrono::duration_cast<std::chrono::nanoseconds>(before).count());
        EXPECT_LE(e.timeUnixNano, std::chrono::duration_cast<std::chrono::nanoseconds>(after).count());
    }
    // The set drops duplicates, so 200 entries mean that no id came twice.
    EXPECT_EQ(ids.size(), 200u);
    // The index is the value of i at the call: 21 % 20 is 1. Each name comes 200 / 20 = 10 times,
    // as the next line checks.
    EXPECT_EQ(sdk.events()[21].name, "Start_Shape_Level_1");
    EXPECT_EQ(sdk.count("Start_Shape_Level_0"), 10);
    EXPECT_EQ(sdk.queue().size(), 200u);
    EXPECT_TRUE(log.lines().empty()) << "the SDK writes no lines of its own";
}

TEST_F(AnalyticsSdkTest, TheCollectionSwitchAndTheDefaultApp) {
    EXPECT_FALSE(sdk.collectionEnabled());
    sdk.setAnalyticsCollectionEnabled(true);
    EXPECT_TRUE(sdk.collectionEnabled());
    ASSERT_TRUE(sdk.checkAndFixDependencies([&](DependencyStatus s) {
        // ASSERT_EQ returns from the lambda only, not from the test. With another status
        // defaultApp() is not reached, and the check after the wait fails too.
        ASSERT_EQ(s, DependencyStatus::Available);
        sdk.defaultApp();
    }));
    world.runFor(1);
    EXPECT_TRUE(sdk.hasDefaultApp());
}

}  // namespace
