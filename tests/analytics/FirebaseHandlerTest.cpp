// The event logger: events reach the SDK with their debug line or hand back the SDK's
// failure, the SDK start-up 4 s after the first frame when online, and the connectivity probe
// against a web server the test runs on the loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "analytics/EventCatalogue.h"
#include "analytics/FirebaseHandler.h"
#include "platform/core/FrameThread.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/device/FakeDevice.h"
#include "platform/device/LoopbackServer.h"
#include "platform/device/WebRequest.h"
#include "platform/sdk/AnalyticsSdk.h"

using analytics::FirebaseHandler;
using platform::AnalyticsSdk;
using platform::DependencyStatus;
using testing_device::LoopbackServer;

namespace {

// Sets up a fresh logger whose four-second wait has not begun, since no frame runs in SetUp. Two
// clocks matter in these tests: world time, moved on by runFor and runFrames, drives the start-up,
// while the probes are real requests to the server and take wall time.
struct Logger : ::testing::Test {
    // Declared first and so destroyed last, which keeps the server up until the world is gone.
    LoopbackServer server;
    platform::World world;
    platform::FakeDevice& device = platform::Device::installNew<platform::FakeDevice>();
    AnalyticsSdk& sdk = AnalyticsSdk::of(world);
    FirebaseHandler* fb = nullptr;

    void SetUp() override {
        // Keeps a proxy configured in the environment from taking the loopback requests, which
        // would then never reach this server.
        setenv("no_proxy", "127.0.0.1,localhost", 1);
        platform::Log::setStderr(false);
        server.route("/ok", {200, "fine", {}, false});
        server.route("/missing", {404, "gone", {}, false});
        server.route("/broken", {500, "oops", {}, false});
        server.route("/created", {201, "", {}, false});
        platform::Device::setProbeUrl(server.url("/ok"));
        fb = &world.createObject("Firebase").AddComponent<FirebaseHandler>();
    }
    void TearDown() override {
        // Requests are stopped and the frame thread drained while the world and the server still
        // exist, because members are destroyed only after TearDown returns.
        platform::WebRequest::shutdown();
        platform::FrameThread::drain();
        platform::Device::reset();
        platform::Log::setStderr(true);
    }

    // Runs frames until every probe has answered (a worker thread needs a moment of wall time).
    void runUntilProbed() {
        // The limit is in wall time, so a probe that never answers ends in a failed expectation
        // and not in a hanging test.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (platform::WebRequest::inFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
            world.runFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A finished request is not yet a stored answer; the extra frames let the result reach
        // NetworkService.
        world.runFrames(2);
    }
};

// A new logger replaces the current one on creation. Destroying it leaves none, even though the
// first is still alive, and sendEvent then returns false without sending anything.
TEST_F(Logger, PublishesItselfTheLastCreatedWinsAndAGoneOneReadsAsNone) {
    EXPECT_EQ(FirebaseHandler::instance.get(), fb);
    platform::GameObject& second = world.createObject("Firebase2");
    auto& fb2 = second.AddComponent<FirebaseHandler>();
    EXPECT_EQ(FirebaseHandler::instance.get(), &fb2);
    world.destroy(second);
    EXPECT_EQ(FirebaseHandler::instance.get(), nullptr) << "not the first one either";
    EXPECT_FALSE(analytics::sendEvent(analytics::GameEvent::StartShapeLevel, 0));
    EXPECT_TRUE(sdk.events().empty()) << "nothing reaches a destroyed logger";
}

// The "fb_" prefix belongs to the debug line only; the SDK gets the name exactly as it was passed
// in.
TEST_F(Logger, LogEventSendsAndWritesTheDebugLine) {
    platform::LogCapture log;
    platform::LogEventResult r = fb->LogEvent("Start_Shape_Level_0");
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(sdk.eventNames(), std::vector<std::string>{"Start_Shape_Level_0"});
    EXPECT_EQ(log.lines(), std::vector<std::string>{"fb_Start_Shape_Level_0"});
}

// LogEvent leaves reporting to its caller: the result holds the failure and a message with the
// event's name, and the log stays empty. sendEvent is the caller that turns such a failure into an
// error line and a false return.
TEST_F(Logger, ARefusedEventHandsTheFailureBackAndWritesNothing) {
    platform::LogCapture log;
    platform::LogEventResult r = fb->LogEvent("2X_Reward");
    EXPECT_EQ(r.failure, platform::AnalyticsFailure::InvalidName);
    EXPECT_NE(r.message.find("2X_Reward"), std::string::npos) << r.message;
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(sdk.events().empty());
    // Through the senders' way in, the same failure is one error line.
    EXPECT_FALSE(analytics::sendEvent(analytics::GameEvent::TwoXReward));
    ASSERT_EQ(log.errors().size(), 1u);
    // rfind with position 0 tests for a prefix, so any detail after "invalid event name" may vary.
    EXPECT_EQ(log.errors()[0].rfind("analytics: event 2X_Reward not logged: invalid event name", 0), 0u)
        << log.errors()[0];
}

// At 3.9 s nothing has started; at 4.1 s there is one dependency check and one probe. The check
// answers in world time, so half a second settles it, whereas the probe has to be waited for with
// runUntilProbed.
TEST_F(Logger, StartsTheSdkFourSecondsAfterItsFirstFrameWhenOnline) {
    world.runFor(3.9);
    EXPECT_EQ(sdk.dependencyChecksStarted(), 0);
    EXPECT_EQ(fb->probesStarted(), 0);
    world.runFor(0.2);
    EXPECT_EQ(sdk.dependencyChecksStarted(), 1);
    EXPECT_EQ(fb->probesStarted(), 1);
    world.runFor(0.5);
    EXPECT_TRUE(sdk.collectionEnabled());
    EXPECT_TRUE(sdk.hasDefaultApp());
    runUntilProbed();
    EXPECT_TRUE(fb->NetworkService);
}

// A failed check leaves collection off and creates no default app, but LogEvent does not consult
// either. The single error also shows that the probe started at the same moment adds none.
TEST_F(Logger, UnavailableSdkWritesTheErrorAndEventsStillGoOut) {
    sdk.dependencyResult = DependencyStatus::UnavailableMissing;
    platform::LogCapture log;
    world.runFor(5);
    EXPECT_TRUE(log.contains("Could not resolve all Firebase dependencies: UnavailableMissing"));
    EXPECT_EQ(log.errors().size(), 1u);
    EXPECT_FALSE(sdk.collectionEnabled());
    EXPECT_FALSE(sdk.hasDefaultApp());
    EXPECT_TRUE(fb->LogEvent("Next_Shape_Level_0"));
    EXPECT_EQ(sdk.count("Next_Shape_Level_0"), 1);
}

// Offline only the dependency check is left out. The probe counts as started but fails on the
// device itself, so the server sees no request, and NetworkService ends up false with a plain
// message.
TEST_F(Logger, OfflineSkipsTheSdkStartButStillProbesAndSaysSoAsInfo) {
    platform::Device::setOfflineOverride(true);
    platform::LogCapture log;
    world.runFor(4.1);
    EXPECT_EQ(sdk.dependencyChecksStarted(), 0);
    EXPECT_EQ(fb->probesStarted(), 1);
    runUntilProbed();
    EXPECT_FALSE(fb->NetworkService);
    EXPECT_TRUE(log.errors().empty()) << "being offline is no error";
    EXPECT_EQ(log.count("web GET " + server.url("/ok") + " failed: the device is offline"), 1);
    EXPECT_EQ(server.requests(), 0) << "nothing leaves an offline device";
}

// Here it is the device's reachability that reports no network, not the offline override. The
// probe is pointed at a port that refuses connections, so it cannot succeed by way of the test's
// own server.
TEST_F(Logger, AnUnreachableDeviceStillProbesAndItsFailureIsAMessage) {
    device.networkReachability = platform::NetworkReachability::NotReachable;
    platform::Device::setProbeUrl("http://127.0.0.1:" + std::to_string(LoopbackServer::refusedPort()) + "/");
    platform::LogCapture log;
    world.runFor(4.1);
    EXPECT_EQ(sdk.dependencyChecksStarted(), 0);
    EXPECT_EQ(fb->probesStarted(), 1);
    runUntilProbed();
    EXPECT_FALSE(fb->NetworkService);
    EXPECT_EQ(log.count(" failed: "), 1);
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(Logger, TheProbeIsTrueOnlyForStatus200WithOneRequestAndNoRetry) {
    struct Case {
        std::string url;
        bool online;
        int requests;
    };
    const std::vector<Case> cases = {
        {server.url("/ok"), true, 1},
        {server.url("/missing"), false, 1},
        {server.url("/broken"), false, 1},
        {server.url("/created"), false, 1},  // a 2xx that is not 200
        {"http://127.0.0.1:" + std::to_string(LoopbackServer::refusedPort()) + "/", false, 0},
    };
    for (const Case& c : cases) {
        // The server's counter runs on through all cases, so each one looks at the difference. The
        // refused port adds 0, as that request never reaches this server.
        int before = server.requests();
        platform::Device::setProbeUrl(c.url);
        // Starts from the opposite of the expected answer, so a probe that never stores its result
        // fails the case.
        fb->NetworkService = !c.online;
        platform::LogCapture log;
        fb->CheckInternet();
        runUntilProbed();
        EXPECT_EQ(fb->NetworkService, c.online) << c.url;
        EXPECT_EQ(server.requests() - before, c.requests) << c.url;
        EXPECT_TRUE(log.errors().empty()) << c.url;
        EXPECT_EQ(log.lines().size(), c.online ? 0u : 1u) << "one message for a negative answer: " << c.url;
    }
}

// The return value is the stored answer from before the call, since the new probe has not come
// back yet. Two calls in a row both return true and start two separate requests; only after those
// answer with 404 does the next call return false.
TEST_F(Logger, CheckInternetAnswersThePreviousResultAndStartsAProbeEachTime) {
    platform::Device::setProbeUrl(server.url("/missing"));
    fb->NetworkService = true;  // as left by an earlier probe
    EXPECT_TRUE(fb->CheckInternet());
    EXPECT_TRUE(fb->CheckInternet());
    EXPECT_EQ(fb->probesStarted(), 2);
    runUntilProbed();
    EXPECT_EQ(server.requests(), 2);
    EXPECT_FALSE(fb->NetworkService);
    EXPECT_FALSE(fb->CheckInternet());
}

}  // namespace
