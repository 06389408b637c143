// The event logger: events reach the SDK with their debug line, the SDK start-up 4 s after the
// first frame when online, and the connectivity probe.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "analytics/FirebaseHandler.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/device/FakeDevice.h"
#include "platform/device/WebRequest.h"
#include "platform/sdk/AnalyticsSdk.h"

using analytics::FirebaseHandler;
using platform::AnalyticsSdk;
using platform::DependencyStatus;

namespace {

// Each case gets a fresh World, a fake device, the SDK belonging to that world and one handler.
// The members are built in declaration order, so world has to stay above sdk, which is looked up
// from it, and the fake device is in place before SetUp creates the handler.
struct Logger : ::testing::Test {
    platform::World world;
    platform::FakeDevice& device = platform::Device::installNew<platform::FakeDevice>();
    AnalyticsSdk& sdk = AnalyticsSdk::of(world);
    FirebaseHandler* fb = nullptr;

    void SetUp() override {
        // Nothing answers on port 1: the probe fails fast and stays on this machine.
        platform::Device::setProbeUrl("http://127.0.0.1:1/");
        fb = &world.createObject("Firebase").AddComponent<FirebaseHandler>();
    }
    // The device is reached through static calls, so without this reset the fake would stay
    // installed after the fixture is gone.
    void TearDown() override { platform::Device::reset(); }

    // Runs frames until the probe has answered: a refused connection takes a moment of wall
    // time on the request's worker thread.
    void runUntilProbed() {
        // The 5000 rounds, each with a 1 ms sleep, cap the wait at some seconds, so a probe that
        // never answers ends in a failed expectation and not in a hang.
        for (int i = 0; i < 5000 && platform::WebRequest::inFlight() > 0; ++i) {
            world.runFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A count of zero only says the request is over. The extra frames let the handler take in
        // the answer before a test reads NetworkService.
        world.runFrames(2);
    }
};

TEST_F(Logger, PublishesItselfAndTheLastCreatedWins) {
    EXPECT_EQ(FirebaseHandler::instance.get(), fb);
    // The first handler is still alive here, so the instance moves because of the creation alone.
    auto& second = world.createObject("Firebase2").AddComponent<FirebaseHandler>();
    EXPECT_EQ(FirebaseHandler::instance.get(), &second);
}

TEST_F(Logger, LogEventSendsAndWritesTheDebugLine) {
    platform::LogCapture log;
    EXPECT_TRUE(fb->LogEvent("Start_Shape_Level_0"));
    EXPECT_EQ(sdk.eventNames(), std::vector<std::string>{"Start_Shape_Level_0"});
    EXPECT_TRUE(log.contains("fb_Start_Shape_Level_0"));
    EXPECT_FALSE(sdk.events()[0].collected) << "sent before the SDK start-up: not collected";
}

TEST_F(Logger, RefusedEventWritesOneErrorAndNoDebugLine) {
    platform::LogCapture log;
    // Only the next log call is refused; LogEvent has to pass that on as false and leave out the
    // debug line.
    sdk.failNextLogs(1);
    EXPECT_FALSE(fb->LogEvent("Success_Cash_Level_0"));
    EXPECT_EQ(log.errors().size(), 1u);
    EXPECT_FALSE(log.contains("fb_Success_Cash_Level_0"));
    EXPECT_TRUE(sdk.events().empty());
}

TEST_F(Logger, StartsTheSdkFourSecondsAfterItsFirstFrameWhenOnline) {
    // 3.9 s and then 0.2 s more bracket the 4 s mark: nothing may have started before it, and both
    // the check and the probe must have by 4.1 s.
    world.runFor(3.9);
    EXPECT_EQ(sdk.dependencyChecksStarted(), 0);
    EXPECT_EQ(fb->probesStarted(), 0);
    world.runFor(0.2);
    EXPECT_EQ(sdk.dependencyChecksStarted(), 1);
    EXPECT_EQ(fb->probesStarted(), 1);
    // Starting the check does not yet enable collection; the half second leaves time for its
    // result to arrive and be acted on.
    world.runFor(0.5);
    EXPECT_TRUE(sdk.collectionEnabled());
    EXPECT_TRUE(sdk.hasDefaultApp());
    EXPECT_TRUE(fb->LogEvent("Next_Shape_Level_0"));
    EXPECT_TRUE(sdk.events().back().collected);
}

TEST_F(Logger, UnavailableSdkWritesTheErrorAndEventsStillGoOut) {
    sdk.dependencyResult = DependencyStatus::UnavailableMissing;
    platform::LogCapture log;
    // Long enough for the start at 4 s and for the failed check to be reported after it.
    world.runFor(5);
    EXPECT_TRUE(log.contains("Could not resolve all Firebase dependencies: UnavailableMissing"));
    EXPECT_FALSE(sdk.collectionEnabled());
    EXPECT_TRUE(fb->LogEvent("2X_Reward"));
    EXPECT_EQ(sdk.count("2X_Reward"), 1);
}

TEST_F(Logger, OfflineSkipsTheSdkStartButStillProbes) {
    device.networkReachability = platform::NetworkReachability::NotReachable;
    platform::LogCapture log;
    world.runFor(4.1);
    EXPECT_EQ(sdk.dependencyChecksStarted(), 0);
    EXPECT_EQ(fb->probesStarted(), 1);
    runUntilProbed();
    EXPECT_FALSE(fb->NetworkService);
    // Offline is the probe's answer, not a fault: one message, no error.
    EXPECT_EQ(log.count("web GET http://127.0.0.1:1/ failed"), 1);
    EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

TEST_F(Logger, AProbeUnderForcedOfflineIsAMessageToo) {
    platform::Device::setOfflineOverride(true);
    platform::LogCapture log;
    fb->CheckInternet();
    runUntilProbed();
    // The override is set by a static call, so the test takes it back itself, but only after
    // runUntilProbed, so that the request is answered while it is in force.
    platform::Device::setOfflineOverride(false);
    EXPECT_FALSE(fb->NetworkService);
    EXPECT_EQ(log.count("failed: the device is offline"), 1);
    EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

// The return value is the stored flag, not the outcome of the probe just started, which comes in
// frames later. Both calls therefore answer true, and the false shows only after runUntilProbed.
TEST_F(Logger, CheckInternetAnswersThePreviousResultAndStartsAProbeEachTime) {
    fb->NetworkService = true;  // as left by an earlier probe
    EXPECT_TRUE(fb->CheckInternet());
    EXPECT_TRUE(fb->CheckInternet());
    EXPECT_EQ(fb->probesStarted(), 2);
    runUntilProbed();
    EXPECT_FALSE(fb->NetworkService) << "nothing answered the probe";
    EXPECT_FALSE(fb->CheckInternet());
}

}  // namespace
