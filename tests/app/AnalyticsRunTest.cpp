// The racer program's analytics from the outside: the queue file beside the save, events
// logged offline and sent by a later run once online, `racer --events`, and a bad collector
// address refused as bad input.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "platform/device/DesktopDevice.h"
#include "platform/device/LoopbackServer.h"
#include "platform/sdk/AnalyticsQueue.h"
#include "platform/sdk/OtlpLogs.h"

namespace {

namespace fs = std::filesystem;
using testing_device::LoopbackServer;

struct Outcome {
    int status = -1;
    std::string out;
};

Outcome racer(const std::string& args) {
    Outcome r;
    std::string command = std::string(RACER_BINARY) + " " + args + " 2>/dev/null";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

int countOf(const std::string& text, const std::string& fragment) {
    int n = 0;
    for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
    return n;
}

struct AnalyticsRun : ::testing::Test {
    fs::path dir;
    std::string save;
    LoopbackServer collector;
    void SetUp() override {
        setenv("no_proxy", "127.0.0.1,localhost", 1);
        char tmpl[] = "/tmp/racer-analytics-XXXXXX";
        dir = mkdtemp(tmpl);
        save = (dir / "save.db").string();
        collector.route("/v1/logs", {200, "{}", {}, false});
        collector.route("/ok", {200, "up", {}, false});
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string flags() const {
        // The collector's bare address: the program adds /v1/logs.
        return "--save " + save + " --analytics-url http://127.0.0.1:" + std::to_string(collector.port()) +
               " --probe-url " + collector.url("/ok");
    }
    std::map<std::string, int> namesReceived() const {
        std::map<std::string, int> out;
        for (const auto& r : collector.received())
            if (r.path == "/v1/logs")
                for (const std::string& name : platform::OtlpLogs::eventNames(r.body)) ++out[name];
        return out;
    }
};

TEST_F(AnalyticsRun, EventsOfAnOfflineRunAreSentByTheNextOnlineOne) {
    // The program asks the machine whether it is online; a machine with nothing but the
    // loopback never is, and sends nothing even to a collector on the loopback.
    if (platform::DesktopDevice().reachability() == platform::NetworkReachability::NotReachable)
        GTEST_SKIP() << "this machine has no network interface besides the loopback";
    Outcome offline = racer("--headless --autoplay --level 0 --offline " + flags());
    ASSERT_EQ(offline.status, 0);
    EXPECT_EQ(collector.requests(), 0) << "nothing leaves an offline device";
    const std::string queue = (dir / "save-analytics.db").string();
    struct stat st {};
    ASSERT_EQ(stat(queue.c_str(), &st), 0) << "the queue sits beside the save";
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    Outcome listed = racer("--events --save " + save);
    EXPECT_EQ(listed.status, 0);
    EXPECT_NE(listed.out.find(": 4 queued, 0 sent, 0 dropped"), std::string::npos) << listed.out;
    EXPECT_EQ(countOf(listed.out, "\nqueued "), 4) << listed.out;
    EXPECT_NE(listed.out.find(" Success_Shape_Level_0\n"), std::string::npos) << listed.out;

    // Online: the next run (past the splash into the game scene) sends what the first queued, and its own
    // start.
    Outcome online = racer("--headless --frames 1800 --events " + flags());
    ASSERT_EQ(online.status, 0);
    std::map<std::string, int> names = namesReceived();
    EXPECT_EQ(names, (std::map<std::string, int>{{"Start_Shape_Level_0", 1},
                                                 {"Success_Shape_Level_0", 1},
                                                 {"Next_Shape_Level_0", 1},
                                                 {"Start_Shape_Level_1", 2}}));
    EXPECT_NE(online.out.find(": 0 queued, 5 sent, 0 dropped"), std::string::npos) << online.out;
    EXPECT_EQ(countOf(online.out, "\nsent   "), 5) << online.out;
}

TEST_F(AnalyticsRun, ListingBeforeAnyRunMakesNoFile) {
    Outcome listed = racer("--events --save " + save);
    EXPECT_EQ(listed.status, 0);
    EXPECT_NE(listed.out.find("none yet"), std::string::npos) << listed.out;
    EXPECT_FALSE(fs::exists(dir / "save-analytics.db"));
    EXPECT_FALSE(fs::exists(save)) << "listing touches no save";
}

TEST_F(AnalyticsRun, ListingAQueueFileWithControlCodesPrintsThemEscaped) {
    // The queue is a file anyone who can write the folder may have edited: what `--events`
    // prints from it reaches the terminal as text, never as control codes.
    {
        auto q = platform::AnalyticsQueue::open((dir / "save-analytics.db").string());
        q->push({.id = "1d\x1b[2J",
                 .name = "Start\x1b]0;pwn\x07",
                 .parameters = {{"w\x1b[31m", std::string("v\x1b[0m")}},
                 .timeUnixNano = 1});
        q->push({.id = "2",
                 .name = "Sent\xc2\x9b"
                         "2J",
                 .parameters = {},
                 .timeUnixNano = 2});
        q->markSent({"2"}, 1);
    }
    Outcome listed = racer("--events --save " + save);
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.out.find_first_of("\x1b\x07"), std::string::npos)
        << "no control code reaches the terminal";
    EXPECT_EQ(listed.out.find("\xc2\x9b"), std::string::npos) << "nor a C1 control";
    EXPECT_NE(listed.out.find(" 1d\\x1B[2J Start\\x1B]0;pwn\\x07 w\\x1B[31m=v\\x1B[0m\n"), std::string::npos)
        << listed.out;
    EXPECT_NE(listed.out.find(" Sent\\xC2\\x9B2J (sent "), std::string::npos) << listed.out;
}

TEST_F(AnalyticsRun, ABadCollectorAddressIsBadInput) {
    for (const char* bad : {"ftp://127.0.0.1/v1/logs", "127.0.0.1:4318", "http://"}) {
        EXPECT_EQ(
            racer(std::string("--headless --frames 1 --save ") + save + " --analytics-url " + bad).status, 2)
            << bad;
    }
    EXPECT_FALSE(fs::exists(save));
    EXPECT_FALSE(fs::exists(dir / "save-analytics.db"));
}

}  // namespace
