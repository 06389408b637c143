// Web GET against a loopback server started by the test.
#include "platform/device/WebRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "platform/core/FrameThread.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/device/LoopbackServer.h"

using platform::FrameThread;
using platform::LogCapture;
using platform::WebRequest;
using platform::WebResponse;
using testing_device::LoopbackServer;

namespace {

// Exercises web requests end to end against a server on the loopback interface. A request runs on
// a worker and its result is queued for the frame thread. The completion callback runs inside
// FrameThread::drain, on the test's own thread, so callbacks can write to locals without locks.
// Most tests therefore start a request, wait until one delivery is pending, drain, and then check
// the response, the captured log or what the server received. The queue, the offline override and
// the user agent are shared by the whole process, so tests must leave them as they found them.
class WebRequestTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A proxy from the environment must not come between us and our own server.
        setenv("no_proxy", "127.0.0.1,localhost", 1);
        platform::Log::setStderr(false);
        // Runs whatever an earlier test left queued; waitForPosted counts every pending delivery,
        // so a leftover would end a wait too early.
        FrameThread::drain();
        server.route("/ok", {200, "hello", {}, false});
        server.route("/missing", {404, "gone", {}, false});
        server.route("/broken", {500, "oops", {}, false});
        // Leads to /ok: a GET that follows it ends with 200 and "hello", while a POST stops at the
        // 302.
        server.route("/moved", {302, "", {"Location: /ok"}, false});
        server.route("/to-file", {302, "", {"Location: file:///etc/passwd"}, false});
        server.route("/to-ftp", {302, "", {"Location: ftp://127.0.0.1/x"}, false});
        server.route("/big", {200, std::string(100, 'b'), {}, false});
        // The last field makes the server accept the request and hold it without answering.
        server.route("/hang", {200, "", {}, true});
    }
    void TearDown() override {
        platform::Device::setOfflineOverride(false);
        // Stopping the workers comes before the drain, so that none can queue a delivery after the
        // queue was emptied. Both happen while the server and log members still exist, because
        // gtest destroys the fixture only after TearDown.
        WebRequest::shutdown();
        FrameThread::drain();
        platform::Log::setStderr(true);
    }

    // Waits (bounded, only so a broken build cannot hang the suite) until n deliveries are
    // queued for the frame thread.
    static bool waitForPosted(int n) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Only looks at the queue and never drains it, so a test can check the state between
        // arrival and delivery. More than n pending also ends the wait.
        while (FrameThread::pending() < n) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // For tests where a request may end without queuing anything: there the number of pending
    // deliveries cannot be waited for, but the number of running requests must still fall to zero.
    static bool waitForWorkers() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (WebRequest::inFlight() > 0) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    LoopbackServer server;
    LogCapture log;
};

struct GetCase {
    const char* name;
    std::string path;  // on the test server; empty: use `address` as it is
    std::string address;
    long status;
    // Set when no usable answer came, which goes with status 0. The next flag is for answers that
    // did arrive but carry an error status such as 404 or 500, so no case sets both.
    bool networkError;
    bool protocolError;
    std::string body;
    std::string errorHas = "";  // a fragment of the failure's text
};

TEST_F(WebRequestTest, AnswersAreDeliveredWithStatusAndFlagsOnlyOnDrain) {
    // A port that refuses connections gives a network failure quickly, without waiting for a
    // timeout.
    const std::string refused = "http://127.0.0.1:" + std::to_string(LoopbackServer::refusedPort()) + "/ok";
    const std::vector<GetCase> cases = {
        {"ok", "/ok", "", 200, false, false, "hello"},
        {"not found", "/missing", "", 404, false, true, "gone"},
        {"server error", "/broken", "", 500, false, true, "oops"},
        {"unknown path", "/nowhere", "", 404, false, true, "not found"},
        {"redirect followed", "/moved", "", 200, false, false, "hello"},
        {"redirect to file refused", "/to-file", "", 0, true, false, "", "Protocol \"file\""},
        {"redirect to ftp refused", "/to-ftp", "", 0, true, false, "", "Protocol \"ftp\""},
        {"connection refused", "", refused, 0, true, false, "", "onnect"},
    };
    for (const GetCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty optional means the callback has not run, which a default response could not
        // show.
        std::optional<WebResponse> got;
        WebRequest request = WebRequest::get(c.path.empty() ? c.address : server.url(c.path),
                                             [&](const WebResponse& r) { got = r; });
        ASSERT_TRUE(waitForPosted(1));
        // The result is already queued here, yet neither the callback nor isDone may show it: both
        // change only in the drain below.
        EXPECT_FALSE(got.has_value());
        EXPECT_FALSE(request.isDone());

        // drain returns how many deliveries it ran, so this also shows that a followed redirect
        // delivers once, not once per hop.
        EXPECT_EQ(FrameThread::drain(), 1);
        ASSERT_TRUE(got.has_value());
        ASSERT_TRUE(request.isDone());
        EXPECT_EQ(got->statusCode, c.status);
        EXPECT_EQ(got->isNetworkError, c.networkError);
        EXPECT_EQ(got->isProtocolError, c.protocolError);
        EXPECT_EQ(got->body, c.body);
        EXPECT_EQ(request.response().statusCode, c.status);
        // The error text belongs to network errors alone: a 404 sets isProtocolError but leaves
        // the text empty.
        EXPECT_EQ(got->error.empty(), !c.networkError);
        // A fragment is enough, so "onnect" matches both "Connect" and "connect" in the library's
        // wording.
        EXPECT_NE(got->error.find(c.errorHas), std::string::npos) << got->error;
        // A network error writes exactly one line; an answer, even a 404, writes none.
        EXPECT_EQ(log.errors().size(), c.networkError ? 1u : 0u);
        // The count above is per case, so lines from this one must not carry over.
        log.clear();
    }
}

TEST_F(WebRequestTest, TheUserAgentIsTheOneTheProgramGave) {
    // None of the engine's own: without one set, no User-Agent header is sent.
    WebRequest::setUserAgent("");
    WebRequest plain = WebRequest::get(server.url("/ok"));
    // Once the delivery is pending the server has answered, so lastHead is the head of this
    // request and not of an earlier one.
    ASSERT_TRUE(waitForPosted(1));
    FrameThread::drain();
    ASSERT_TRUE(plain.isDone());
    EXPECT_EQ(server.lastHead().find("User-Agent"), std::string::npos) << server.lastHead();

    WebRequest::setUserAgent("somegame/2.5");
    WebRequest named = WebRequest::get(server.url("/ok"));
    ASSERT_TRUE(waitForPosted(1));
    FrameThread::drain();
    ASSERT_TRUE(named.isDone());
    // Including the line end in the search makes the value match exactly; a longer agent that
    // merely begins this way would fail.
    EXPECT_NE(server.lastHead().find("User-Agent: somegame/2.5\r\n"), std::string::npos) << server.lastHead();

    // A request's own settings win.
    WebRequest::Settings own;
    // The process-wide agent is still "somegame/2.5" at this point, so the request has a competing
    // value to override.
    own.userAgent = "probe/1";
    WebRequest mine = WebRequest::get(server.url("/ok"), {}, own);
    ASSERT_TRUE(waitForPosted(1));
    FrameThread::drain();
    EXPECT_NE(server.lastHead().find("User-Agent: probe/1\r\n"), std::string::npos) << server.lastHead();
    // The agent is static and would otherwise stay set for later tests.
    WebRequest::setUserAgent("");
}

TEST_F(WebRequestTest, PostSendsItsBodyAndFollowsNoRedirect) {
    // 10 characters of prefix, 70,000 of filling and 2 of ending make 70,012 bytes, so the body
    // has to be sent and received in several pieces.
    const std::string body =
        std::string("{\"batch\":\"") + std::string(70'000, 'x') + "\"}";  // beyond one buffer
    struct Case {
        const char* path;
        long status;
    };
    // The 302 goes back to the caller as an ordinary answer, whereas a GET of the same path would
    // end at /ok with 200.
    for (const Case& c : {Case{"/ok", 200}, Case{"/moved", 302}, Case{"/broken", 500}}) {
        SCOPED_TRACE(c.path);
        std::optional<WebResponse> got;
        WebRequest request = WebRequest::post(server.url(c.path), body, "application/json",
                                              [&](const WebResponse& r) { got = r; });
        ASSERT_TRUE(waitForPosted(1));
        FrameThread::drain();
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->statusCode, c.status);
        EXPECT_FALSE(got->isNetworkError);
    }
    std::vector<LoopbackServer::Received> received = server.received();
    // One record per POST. Following /moved would add a fourth, for /ok.
    ASSERT_EQ(received.size(), 3u) << "the redirect's target was not fetched";
    for (const auto& r : received) {
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.contentType, "application/json");
        EXPECT_EQ(r.body, body);
    }
}

TEST_F(WebRequestTest, AQuietRequestLeavesTheFailureToItsCaller) {
    WebRequest::Settings quiet;
    // Only the log line is suppressed; the response still reports the failure to the callback.
    quiet.logNetworkError = false;
    std::optional<WebResponse> got;
    WebRequest request = WebRequest::post(
        "http://127.0.0.1:" + std::to_string(LoopbackServer::refusedPort()) + "/", "{}", "application/json",
        [&](const WebResponse& r) { got = r; }, quiet);
    ASSERT_TRUE(waitForPosted(1));
    FrameThread::drain();
    ASSERT_TRUE(got.has_value());
    EXPECT_TRUE(got->isNetworkError);
    // Checks lines of every level, not just errors, because a failure can also be logged as a
    // plain message.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(WebRequestTest, NonWebAddressesAreNeverFetched) {
    // The ftp address carries the test server's real port, so a client that ignored the scheme
    // would reach the server and be counted by requests() at the end.
    const std::vector<std::string> addresses = {"ftp://127.0.0.1:" + std::to_string(server.port()) + "/ok",
                                                "file:///etc/passwd", "", "http://"};
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        std::optional<WebResponse> got;
        WebRequest request = WebRequest::get(address, [&](const WebResponse& r) { got = r; });
        EXPECT_FALSE(got.has_value());  // asynchronous even when refused at once
        // No wait is needed: an address refused up front has its failure queued by the time get
        // returns, and the drain must find it.
        FrameThread::drain();
        ASSERT_TRUE(got.has_value());
        EXPECT_TRUE(got->isNetworkError);
        EXPECT_EQ(got->statusCode, 0);
        EXPECT_EQ(log.errors().size(), 1u);
        log.clear();
    }
    EXPECT_EQ(server.requests(), 0);
}

TEST_F(WebRequestTest, ForcedOfflineDeviceFetchesNothing) {
    platform::Device::setOfflineOverride(true);
    std::optional<WebResponse> got;
    WebRequest request = WebRequest::get(server.url("/ok"), [&](const WebResponse& r) { got = r; });
    // As with refused addresses, the failure is queued before get returns, so there is nothing to
    // wait for.
    FrameThread::drain();
    platform::Device::setOfflineOverride(false);
    ASSERT_TRUE(got.has_value());
    EXPECT_TRUE(got->isNetworkError);
    EXPECT_EQ(got->statusCode, 0);
    EXPECT_EQ(server.requests(), 0);
    // Not sent, as asked: one message, no error.
    EXPECT_EQ(log.count("failed: the device is offline"), 1);
    EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

TEST_F(WebRequestTest, TheFailureLineLeavesOutTheAddresssQuery) {
    // Where a service's key travels: the line names the address without it.
    const std::string refused = "http://127.0.0.1:" + std::to_string(LoopbackServer::refusedPort()) + "/ok";
    for (bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "offline" : "refused");
        platform::Device::setOfflineOverride(offline);
        WebRequest request = WebRequest::get(refused + "?api_key=s3cret#t0ken");
        // The offline failure is queued at once, but a refused connection is reported by a worker
        // and has to be waited for.
        if (!offline) {
            ASSERT_TRUE(waitForPosted(1));
        }
        FrameThread::drain();
        // Everything from the question mark on, the fragment included, is replaced by "?...",
        // while host, port and path stay readable.
        EXPECT_EQ(log.count("web GET " + refused + "?... failed"), 1);
        EXPECT_EQ(log.count("s3cret"), 0);
        EXPECT_EQ(log.count("t0ken"), 0);
        log.clear();
    }
}

TEST_F(WebRequestTest, AFailureTakenAsAnAnswerIsAMessage) {
    const std::string refused = "http://127.0.0.1:" + std::to_string(LoopbackServer::refusedPort()) + "/ok";
    for (bool isAnswer : {false, true}) {
        SCOPED_TRACE(isAnswer ? "failure is an answer" : "plain request");
        std::optional<WebResponse> got;
        WebRequest::Settings settings;
        // Changes only the level of the log line: the response is a network error in both rounds,
        // and the same text is logged once in each.
        settings.failureIsAnswer = isAnswer;
        WebRequest request = WebRequest::get(
            refused, [&](const WebResponse& r) { got = r; }, settings);
        ASSERT_TRUE(waitForPosted(1));
        FrameThread::drain();
        ASSERT_TRUE(got.has_value());
        EXPECT_TRUE(got->isNetworkError);
        EXPECT_EQ(log.count("web GET " + refused + " failed"), 1);
        EXPECT_EQ(log.errors().size(), isAnswer ? 0u : 1u);
        log.clear();
    }
}

TEST_F(WebRequestTest, SlowOrOversizedAnswersEndAsNetworkErrors) {
    WebRequest::Settings quick;
    // /hang never answers, so only this limit can end the request.
    quick.timeoutMs = 300;
    WebRequest::Settings small;
    // The body of /big is 100 bytes, ten times this limit.
    small.maxBodyBytes = 10;
    struct Case {
        const char* path;
        WebRequest::Settings settings;
    };
    for (const Case& c : {Case{"/hang", quick}, Case{"/big", small}}) {
        SCOPED_TRACE(c.path);
        std::optional<WebResponse> got;
        WebRequest request = WebRequest::get(
            server.url(c.path), [&](const WebResponse& r) { got = r; }, c.settings);
        ASSERT_TRUE(waitForPosted(1));
        FrameThread::drain();
        ASSERT_TRUE(got.has_value());
        EXPECT_TRUE(got->isNetworkError);
        // Bytes that arrived before the limit was passed are not handed over as a partial body.
        EXPECT_TRUE(got->body.empty());
    }
}

TEST_F(WebRequestTest, CancelledOrDroppedRequestsNeverComplete) {
    int completions = 0;
    WebRequest cancelled = WebRequest::get(server.url("/ok"), [&](const WebResponse&) { ++completions; });
    {
        // The handle owns the request: its destructor at the end of this block cancels it, just as
        // cancel() does below.
        WebRequest dropped = WebRequest::get(server.url("/ok"), [&](const WebResponse&) { ++completions; });
    }
    cancelled.cancel();
    EXPECT_FALSE(cancelled.valid());
    // Waits for the workers rather than for deliveries, since a cancelled request need not queue
    // one. The drain then runs whatever was queued before the cancellation, and that must not
    // reach the callbacks either.
    ASSERT_TRUE(waitForWorkers());
    FrameThread::drain();
    EXPECT_EQ(completions, 0);
}

TEST_F(WebRequestTest, DetachedRequestStillCompletes) {
    int completions = 0;
    // Without detach() the temporary handle would be destroyed at the end of this statement and
    // take the request with it.
    WebRequest::get(server.url("/ok"), [&](const WebResponse& r) {
        // Adds 1 only for status 200, so the final count checks both that the callback ran once
        // and that it succeeded.
        completions += r.statusCode == 200;
    }).detach();
    ASSERT_TRUE(waitForPosted(1));
    FrameThread::drain();
    EXPECT_EQ(completions, 1);
}

TEST_F(WebRequestTest, MovedHandleKeepsTheRequest) {
    std::optional<WebResponse> got;
    WebRequest first = WebRequest::get(server.url("/ok"), [&](const WebResponse& r) { got = r; });
    // Ownership moves to the second handle, and isDone and response() are read through it. The
    // callback stays attached to the request, not to the handle.
    WebRequest second = std::move(first);
    ASSERT_TRUE(waitForPosted(1));
    FrameThread::drain();
    ASSERT_TRUE(got.has_value());
    EXPECT_TRUE(second.isDone());
    EXPECT_EQ(second.response().body, "hello");
}

TEST_F(WebRequestTest, ShutdownWithRequestsInFlightJoinsAndSilencesThem) {
    int completions = 0;
    WebRequest::Settings patient;
    patient.timeoutMs = 60'000;
    // One that has finished but whose answer is still waiting in the queue...
    WebRequest answered = WebRequest::get(server.url("/ok"), [&](const WebResponse&) { ++completions; });
    // Its worker is finished now but the answer is not drained, so it no longer counts as in
    // flight and is still able to complete.
    ASSERT_TRUE(waitForPosted(1));
    // ...one the server holds without answering, and one still waiting to be accepted.
    WebRequest hanging = WebRequest::get(
        server.url("/hang"), [&](const WebResponse&) { ++completions; }, patient);
    WebRequest::get(
        server.url("/hang"), [&](const WebResponse&) { ++completions; }, patient)
        .detach();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The server counts /ok and the first /hang. The second /hang is not accepted while the first
    // is held, so 2 is the highest count to expect even though three requests were started.
    while (server.requests() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(server.requests(), 2);
    EXPECT_EQ(WebRequest::inFlight(), 2);

    // With timeouts of a minute, shutdown has to break the transfers off rather than wait for
    // them.
    WebRequest::shutdown();
    EXPECT_EQ(WebRequest::inFlight(), 0);
    // The answer to /ok was queued before the shutdown; draining it now must not call its
    // callback.
    FrameThread::drain();
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(hanging.isDone());
}

TEST_F(WebRequestTest, ExitWithARequestInFlightIsClean) {
    // In this style gtest starts the test program afresh for the child and runs the test up to the
    // statement, so the child has its own server and worker threads. A plain fork would copy only
    // the calling thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The callback would leave with code 3, so exit code 0 shows that std::exit finished with the
    // request still open and without delivering it.
    EXPECT_EXIT(
        {
            WebRequest::Settings patient;
            patient.timeoutMs = 60'000;
            WebRequest::get(
                server.url("/hang"), [](const WebResponse&) { std::_Exit(3); }, patient)
                .detach();
            while (server.requests() < 1) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(WebRequestTest, CompletionMayStartAnotherRequest) {
    std::optional<WebResponse> second;
    // Holds the second request beyond the callback that starts it; a handle local to the callback
    // would cancel it on return.
    WebRequest next;
    WebRequest first = WebRequest::get(server.url("/missing"), [&](const WebResponse&) {
        next = WebRequest::get(server.url("/ok"), [&](const WebResponse& r) { second = r; });
    });
    ASSERT_TRUE(waitForPosted(1));
    FrameThread::drain();
    // The first drain took the first answer out of the queue, so the one pending delivery is that
    // of the request started in the callback.
    ASSERT_TRUE(waitForPosted(1));
    FrameThread::drain();
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->statusCode, 200);
}

}  // namespace
