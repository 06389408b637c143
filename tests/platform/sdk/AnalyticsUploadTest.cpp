// Sending the analytics queue to a collector the test runs on the loopback: OTLP/HTTP JSON
// logs in batches, removed only after a 2xx, retried with capped back-off, held while
// collection is off or the device offline, and nothing lost to a killed process.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "platform/core/FrameThread.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/device/FakeDevice.h"
#include "platform/device/LoopbackServer.h"
#include "platform/device/WebRequest.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/OtlpLogs.h"

using platform::AnalyticsSdk;
using platform::OtlpLogs;
using testing_device::LoopbackServer;
using Json = nlohmann::json;

namespace {

namespace fs = std::filesystem;

// Used both for the server's routes and for the collector addresses, so the two cannot drift
// apart.
constexpr const char* kPath = "/v1/logs";

// Any code other than 200 gets the body "busy". The last field stays false, so the reply is really
// sent; the kill test sets it to true for a collector that does not answer.
LoopbackServer::Reply status(int code) {
    return {code, code == 200 ? "{}" : "busy", {}, false};
}

// Runs frames (with a little wall time for the workers) until `done` or a bound that only a
// broken build reaches.
bool pump(platform::World& world, const std::function<bool()>& done, double wallSeconds = 20) {
    // A steady clock, so that a change of the system time can neither shorten nor stretch the
    // wait.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    // The condition is tested before the deadline and before any frame, so one that already holds
    // returns true at once.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        world.runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Ids carried by the requests the collector accepted, with how often each came.
std::map<std::string, int> acceptedIds(const LoopbackServer& server) {
    std::map<std::string, int> out;
    // Refused tries also stand in received(), but only a 2xx counts here. A batch answered 503,
    // 503 and 200 therefore gives 1 for each id, and a 2 means that the collector took the event
    // twice.
    for (const auto& r : server.received())
        if (r.status >= 200 && r.status < 300)
            for (const std::string& id : OtlpLogs::eventIds(r.body)) ++out[id];
    return out;
}

std::set<std::string> idsOf(const std::vector<platform::AnalyticsEvent>& events) {
    std::set<std::string> out;
    for (const auto& e : events) out.insert(e.id);
    return out;
}

// Members are constructed in this order: the fake device is installed before the world is made,
// and the log capture is in place before the test body runs.
struct AnalyticsUploadTest : ::testing::Test {
    fs::path dir;
    LoopbackServer server;
    platform::FakeDevice& device = platform::Device::installNew<platform::FakeDevice>();
    std::unique_ptr<platform::World> world = std::make_unique<platform::World>();
    platform::LogCapture log;

    void SetUp() override {
        // Keeps a proxy set in the environment from catching requests meant for the loopback
        // server.
        setenv("no_proxy", "127.0.0.1,localhost", 1);
        platform::Log::setStderr(false);
        char tmpl[] = "/tmp/racer-upload-XXXXXX";
        dir = mkdtemp(tmpl);
        server.route(kPath, status(200));
    }
    void TearDown() override {
        // The order matters. The world ends first, so its frames start no further upload; then the
        // web requests are shut down and the frame thread is drained, and only after that is the
        // device taken away.
        world.reset();
        platform::WebRequest::shutdown();
        platform::FrameThread::drain();
        platform::Device::reset();
        platform::Log::setStderr(true);
        fs::remove_all(dir);
    }

    // Looked up on each call and not kept as a reference, because a test may replace the world,
    // and a kept reference would then point to a destroyed SDK.
    AnalyticsSdk& sdk() { return AnalyticsSdk::of(*world); }
    // The same path for the whole test, so a second configure() in a new world finds the file that
    // the first one left.
    std::string queuePath() const { return (dir / "save-analytics.db").string(); }

    // The waits are fractions of a second, so tests with retries stay quick. A test that needs a
    // quiet time after a failure passes larger ones.
    void configure(std::size_t batchSize = 100, double retryBase = 0.05, double retryCap = 0.2) {
        sdk().configure({
            .queuePath = queuePath(),
            .collectorUrl = server.url(kPath),
            .serviceName = "test-app",
            .batchSize = batchSize,
            .retryBase = retryBase,
            .retryCap = retryCap,
        });
    }
    // The SDK makes the ids itself, so each is read from the last recorded event right after its
    // call. They come back in the order of logging, which is the order expected of the upload.
    std::vector<std::string> logEvents(int n, const std::string& prefix = "Event_") {
        std::vector<std::string> ids;
        for (int i = 0; i < n; ++i) {
            // EXPECT and not ASSERT: the latter returns without a value, which this function's
            // return type does not allow.
            EXPECT_TRUE(sdk().logEvent(prefix + std::to_string(i)));
            ids.push_back(sdk().events().back().id);
        }
        return ids;
    }
    // Both parts are needed: the queue must be empty and no request may still be under way, so the
    // assertions that follow see a settled state. It goes through uploader(), so configure() with
    // a collector comes first.
    bool drained() {
        return pump(*world, [&] { return sdk().queue().size() == 0 && !sdk().uploader()->inFlight(); });
    }
};

TEST_F(AnalyticsUploadTest, AllEventsArriveAsOtlpLogsInBatches) {
    configure(100);
    std::vector<platform::AnalyticsParameter> params = {{"level", std::int64_t{7}},
                                                        {"world", std::string("W")}};
    ASSERT_TRUE(sdk().logEvent("With_Parameters", params));
    std::vector<std::string> ids = logEvents(249);
    // logEvents returns only its own 249 ids; the event with parameters was logged earlier and
    // goes in front.
    ids.insert(ids.begin(), sdk().events().front().id);
    // Switched on only after all 250 are queued, so the batches fill up: 100, 100 and 50. Switched
    // on earlier, the split would depend on timing.
    sdk().setAnalyticsCollectionEnabled(true);
    ASSERT_TRUE(drained());

    std::vector<LoopbackServer::Received> got = server.received();
    ASSERT_EQ(got.size(), 3u) << "250 events in batches of 100";
    std::vector<std::string> arrived;
    for (const auto& r : got) {
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.contentType, "application/json");
        for (const std::string& id : OtlpLogs::eventIds(r.body)) arrived.push_back(id);
    }
    // Comparing vectors and not sets also catches a wrong order or an event that came twice.
    EXPECT_EQ(arrived, ids) << "every event once, oldest first";

    // The first request, read as a collector reads it.
    Json j = Json::parse(got[0].body);
    // at() throws when a key or an element is missing, so a changed layout fails the test instead
    // of comparing against an empty value.
    const Json& rl = j.at("resourceLogs").at(0);
    EXPECT_EQ(rl.at("resource").at("attributes").at(0).at("key"), "service.name");
    EXPECT_EQ(rl.at("resource").at("attributes").at(0).at("value").at("stringValue"), "test-app");
    const Json& sl = rl.at("scopeLogs").at(0);
    EXPECT_EQ(sl.at("scope").at("name"), "analytics");
    ASSERT_EQ(sl.at("logRecords").size(), 100u);
    const Json& rec = sl.at("logRecords").at(0);
    const platform::AnalyticsEvent& first = sdk().events().front();
    // OTLP's JSON form writes 64-bit integers as decimal strings, here and for intValue below,
    // because many JSON readers would round large numbers.
    EXPECT_EQ(rec.at("timeUnixNano"), std::to_string(first.timeUnixNano));
    EXPECT_EQ(rec.at("eventName"), "With_Parameters");
    EXPECT_EQ(rec.at("body").at("stringValue"), "With_Parameters");
    EXPECT_EQ(rec.at("severityNumber"), 9);
    std::map<std::string, Json> attributes;
    // Attributes come as a list of key and value pairs. Turned into a map, they can be checked
    // without relying on their order.
    for (const Json& a : rec.at("attributes")) attributes[a.at("key")] = a.at("value");
    EXPECT_EQ(attributes["event.name"].at("stringValue"), "With_Parameters");
    EXPECT_EQ(attributes["event.id"].at("stringValue"), first.id);
    EXPECT_EQ(attributes["level"].at("intValue"), "7");
    EXPECT_EQ(attributes["world"].at("stringValue"), "W");

    EXPECT_EQ(sdk().queue().sent().size(), 250u);
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(AnalyticsUploadTest, TwoRefusalsThenSuccessLoseNothingAndAcceptNothingTwice) {
    // Scripted replies are used up one per request, so the third try is the first to succeed.
    server.script(kPath, {status(503), status(503), status(200)});
    configure();
    std::vector<std::string> ids = logEvents(5);
    sdk().setAnalyticsCollectionEnabled(true);
    ASSERT_TRUE(drained());

    std::vector<LoopbackServer::Received> got = server.received();
    ASSERT_EQ(got.size(), 3u);
    // A failed try changes neither the members of the batch nor their ids. This is what lets a
    // collector recognise an event it has already seen.
    for (const auto& r : got) EXPECT_EQ(OtlpLogs::eventIds(r.body), ids) << "the same batch, the same ids";
    std::map<std::string, int> accepted = acceptedIds(server);
    EXPECT_EQ(accepted.size(), 5u);
    for (const auto& [id, n] : accepted) EXPECT_EQ(n, 1) << id;
    EXPECT_EQ(idsOf(std::vector<platform::AnalyticsEvent>(sdk().events())),
              std::set<std::string>(ids.begin(), ids.end()));
    EXPECT_EQ(sdk().queue().sent().size(), 5u);
    EXPECT_EQ(log.count("analytics upload to"), 2) << "one line per failed try";
    // The first wait is the base of 0.05 s and the second is twice that, 0.1 s.
    EXPECT_TRUE(log.contains("(status 503): 5 events stay queued, next try in 0.05 s"));
    EXPECT_TRUE(log.contains("next try in 0.1 s"));
}

TEST_F(AnalyticsUploadTest, AKeyInTheCollectorsAddressNeverReachesTheLog) {
    // A collector may take its key in the query; the log names the collector without it.
    const std::string base = "http://127.0.0.1:" + std::to_string(LoopbackServer::refusedPort()) + kPath;
    sdk().configure({.queuePath = queuePath(),
                     .collectorUrl = base + "?api_key=s3cret#t0ken",
                     .serviceName = "test-app"});
    logEvents(1);
    sdk().setAnalyticsCollectionEnabled(true);
    ASSERT_TRUE(pump(*world, [&] { return log.contains("analytics upload to"); }));
    // From the question mark on, everything is replaced by dots, while host, port and path stay
    // readable.
    EXPECT_TRUE(log.contains("analytics upload to " + base + "?... failed")) << log.errors()[0];
    // Goes through lines of every level, not just the errors, so the key cannot slip out in a
    // lesser message either.
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
        EXPECT_EQ(line.find("t0ken"), std::string::npos) << line;
    }
}

TEST_F(AnalyticsUploadTest, EventsLoggedMeanwhileGoInTheNextBatch) {
    server.script(kPath, {status(500), status(200)});
    // A wait of 0.5 s leaves time to log the second pair before the retry, which the default of
    // 0.05 s might not.
    configure(100, 0.5, 1);
    std::vector<std::string> ids = logEvents(2, "First_");
    sdk().setAnalyticsCollectionEnabled(true);
    // Waits for the first refusal, so the second pair is certainly logged after a batch has
    // already been tried.
    ASSERT_TRUE(pump(*world, [&] { return sdk().uploader()->consecutiveFailures() == 1; }));
    std::vector<std::string> more = logEvents(2, "Second_");
    ASSERT_TRUE(drained());
    ids.insert(ids.end(), more.begin(), more.end());
    std::map<std::string, int> accepted = acceptedIds(server);
    EXPECT_EQ(accepted.size(), 4u);
    // A missing id is inserted by [] with a count of 0 and so fails the check. That is why the
    // size is compared before this loop.
    for (const std::string& id : ids) EXPECT_EQ(accepted[id], 1);
}

TEST_F(AnalyticsUploadTest, BackOffDoublesUpToItsCap) {
    server.route(kPath, status(500));
    configure(100, 0.05, 0.2);
    (void)logEvents(1);
    sdk().setAnalyticsCollectionEnabled(true);
    // At least 5, since a further try may have failed by the time the condition is looked at.
    ASSERT_TRUE(pump(*world, [&] { return sdk().uploader()->consecutiveFailures() >= 5; }));
    std::vector<std::string> waits;
    // Cuts each line down to its tail. A line without the phrase makes substr throw, so an
    // unexpected error also fails the test.
    for (const std::string& line : log.errors()) waits.push_back(line.substr(line.rfind("next try in ")));
    // Drops whatever tries came after the fifth.
    waits.resize(5);
    // Doubling gives 0.05, 0.1, 0.2 and then 0.4, which the cap brings back to 0.2, as it does
    // each time after that.
    EXPECT_EQ(waits, (std::vector<std::string>{"next try in 0.05 s", "next try in 0.1 s", "next try in 0.2 s",
                                               "next try in 0.2 s", "next try in 0.2 s"}));
    EXPECT_EQ(sdk().queue().size(), 1u) << "never removed without a 2xx";
}

TEST_F(AnalyticsUploadTest, NoAnswerKeepsTheEvents) {
    // A base of 10 s puts the second try far beyond the end of the test, so exactly one failure
    // and one line can be counted.
    sdk().configure(
        {.queuePath = queuePath(),
         .collectorUrl = "http://127.0.0.1:" + std::to_string(LoopbackServer::refusedPort()) + kPath,
         .retryBase = 10});
    (void)logEvents(3);
    sdk().setAnalyticsCollectionEnabled(true);
    ASSERT_TRUE(pump(*world, [&] { return sdk().uploader()->consecutiveFailures() == 1; }));
    EXPECT_EQ(sdk().queue().size(), 3u);
    ASSERT_EQ(log.errors().size(), 1u) << "one line, from the uploader alone";
    EXPECT_TRUE(log.contains("3 events stay queued, next try in 10 s"));
}

TEST_F(AnalyticsUploadTest, NothingGoesWhileCollectionIsOffOrTheDeviceOffline) {
    configure();
    std::vector<std::string> ids = logEvents(3);
    // The device is online here, so the switch alone holds the events back. After the next two
    // lines it is the other way round: collection is on and only the network is missing.
    world->runFor(1);
    device.networkReachability = platform::NetworkReachability::NotReachable;
    sdk().setAnalyticsCollectionEnabled(true);
    std::vector<std::string> offline = logEvents(2, "Offline_");
    world->runFor(1);
    // Real time and not frames: a request sent by mistake would need it to reach the server before
    // the count is read.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    world->runFor(0.1);
    EXPECT_EQ(server.requests(), 0);
    EXPECT_EQ(sdk().queue().size(), 5u);

    // Coming back online is enough to start the upload: no new event is logged and the switch is
    // not touched again. Mobile data counts as a connection.
    device.networkReachability = platform::NetworkReachability::ReachableViaCarrierDataNetwork;
    ASSERT_TRUE(drained());
    ids.insert(ids.end(), offline.begin(), offline.end());
    std::map<std::string, int> accepted = acceptedIds(server);
    EXPECT_EQ(accepted.size(), 5u);
    for (const std::string& id : ids) EXPECT_EQ(accepted[id], 1);
}

TEST_F(AnalyticsUploadTest, WhatARunLeftQueuedGoesOutInTheNext) {
    std::vector<std::string> ids;
    {
        sdk().configure({.queuePath = queuePath(), .collectorUrl = ""});  // no collector: nothing is sent
        ids = logEvents(4);
        world->runFor(1);
    }
    // The new world is built before the old one is destroyed. The queue file is opened again only
    // in configure() below, when the old SDK is gone.
    world = std::make_unique<platform::World>();
    configure();
    sdk().setAnalyticsCollectionEnabled(true);
    ASSERT_TRUE(drained());
    std::map<std::string, int> accepted = acceptedIds(server);
    EXPECT_EQ(accepted.size(), 4u);
    for (const std::string& id : ids) EXPECT_EQ(accepted[id], 1);
}

TEST_F(AnalyticsUploadTest, AFullQueueDropsTheOldestAndOneLineCountsThem) {
    // 25 events against a bound of 10 drop 15, so ids[15] to ids[24] must arrive. With collection
    // still off, the bound alone decides which are left.
    sdk().configure({.queuePath = queuePath(), .collectorUrl = server.url(kPath), .maxQueued = 10});
    std::vector<std::string> ids = logEvents(25);
    EXPECT_EQ(sdk().queue().size(), 10u);
    EXPECT_TRUE(log.lines().empty()) << "no line per dropped event";
    sdk().setAnalyticsCollectionEnabled(true);
    ASSERT_TRUE(drained());
    // Two more frames, so that a second report of the same drops would show up in the count below.
    world->runFrames(2);
    EXPECT_EQ(log.count("dropped the 15 oldest"), 1);
    std::map<std::string, int> accepted = acceptedIds(server);
    EXPECT_EQ(accepted.size(), 10u);
    for (size_t i = 15; i < ids.size(); ++i) EXPECT_EQ(accepted[ids[i]], 1) << "the newest are kept";
    EXPECT_EQ(sdk().queue().droppedTotal(), 15);
}

// A game killed (SIGKILL) after queueing, with its POST on the way and unanswered, sends every
// event at its next start.
TEST(AnalyticsKillTest, AKilledProcessLosesNoQueuedEvent) {
    // Set before the fork, so the child inherits it too.
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    char tmpl[] = "/tmp/racer-kill-XXXXXX";
    fs::path dir = mkdtemp(tmpl);
    const std::string queuePath = (dir / "save-analytics.db").string();
    constexpr int kEvents = 6;

    // The child is forked while this process has no other thread (the collector's serving
    // thread comes after), so nothing it inherits can be a lock held by a thread it lacks;
    // the collector's port reaches it through a pipe.
    int portPipe[2];
    // One pipe for each direction: portPipe carries the port to the child, and ready carries one
    // byte back once its upload is under way.
    int ready[2];
    ASSERT_EQ(pipe(portPipe), 0);
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The game: queue, start sending, and wait there for the end.
        close(portPipe[1]);
        int port = 0;
        // Blocks until the parent has started its server and written the port. The child leaves
        // with _exit and a code of its own for each failure, which skips the exit handlers and the
        // buffered output copied from the parent.
        if (read(portPipe[0], &port, sizeof port) != static_cast<ssize_t>(sizeof port)) _exit(2);
        platform::Log::setStderr(false);
        platform::Device::installNew<platform::FakeDevice>();
        platform::World world;
        AnalyticsSdk& sdk = AnalyticsSdk::of(world);
        sdk.configure(
            {.queuePath = queuePath, .collectorUrl = "http://127.0.0.1:" + std::to_string(port) + kPath});
        for (int i = 0; i < kEvents; ++i)
            if (!sdk.logEvent("Queued_" + std::to_string(i))) _exit(3);
        // All six logEvent calls have returned by now, so the events must already be in the file.
        // Sending starts only after that and takes them as one batch.
        sdk.setAnalyticsCollectionEnabled(true);
        while (!sdk.uploader()->inFlight()) world.runFrames(1);
        char c = 'r';
        if (write(ready[1], &c, 1) != 1) _exit(4);
        // Keeps the process alive with world and queue open, so no destructor gets to tidy up and
        // the kill is what ends it.
        for (;;) pause();
    }
    close(portPipe[0]);
    // With the parent's copy of the writing end closed, the read below returns 0 if the child dies
    // early. Left open, it would block for ever.
    close(ready[1]);
    LoopbackServer hanging;
    // Because the POST gets no reply, the child never sees a 2xx and cannot mark its events as
    // sent before it is killed.
    hanging.route(kPath, {200, "", {}, true});
    const int port = hanging.port();
    // The raw bytes of the int are enough, since both ends are the same program on the same
    // machine.
    ASSERT_EQ(write(portPipe[1], &port, sizeof port), static_cast<ssize_t>(sizeof port));
    close(portPipe[1]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    // Kill it once its POST has reached the collector.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Gives up after 20 s without failing here; the count of received requests after the kill
    // reports it.
    while (hanging.received().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int st = 0;
    // Waits until the child is really gone, so its hold on the queue file has ended before the
    // file is opened again.
    ASSERT_EQ(waitpid(child, &st, 0), child);
    // False if the child had left through one of its _exit calls, so a failed setup is not taken
    // for a kill.
    ASSERT_TRUE(WIFSIGNALED(st));
    ASSERT_EQ(hanging.received().size(), 1u);
    // The child made the ids in its own memory, so the request it sent is how the parent learns
    // them.
    std::vector<std::string> inFlight = OtlpLogs::eventIds(hanging.received()[0].body);
    ASSERT_EQ(inFlight.size(), static_cast<size_t>(kEvents));

    // The next start.
    LoopbackServer collector;
    collector.route(kPath, status(200));
    platform::Log::setStderr(false);
    platform::Device::installNew<platform::FakeDevice>();
    {
        platform::World world;
        AnalyticsSdk& sdk = AnalyticsSdk::of(world);
        sdk.configure({.queuePath = queuePath, .collectorUrl = collector.url(kPath)});
        // All six are still queued although a collector had received them: arriving without an
        // answer does not count as sent.
        EXPECT_EQ(sdk.queue().size(), static_cast<size_t>(kEvents));
        sdk.setAnalyticsCollectionEnabled(true);
        EXPECT_TRUE(pump(world, [&] { return sdk.queue().size() == 0 && !sdk.uploader()->inFlight(); }));
        std::map<std::string, int> accepted = acceptedIds(collector);
        EXPECT_EQ(accepted.size(), static_cast<size_t>(kEvents));
        // Only the second collector is counted, so 1 is right even though the first one had seen
        // the same ids.
        for (const std::string& id : inFlight) EXPECT_EQ(accepted[id], 1) << "the same events, the same ids";
    }
    // There is no fixture here, so the test tidies up itself in the order of the upload fixture,
    // after the scope above has ended the world.
    platform::WebRequest::shutdown();
    platform::FrameThread::drain();
    platform::Device::reset();
    platform::Log::setStderr(true);
    fs::remove_all(dir);
}

}  // namespace
