// A save must hold every value the game was told is committed, even when the process is
// killed without warning. A child process writes 10,000 values one after another and reports
// each one through a pipe once its write returned; the parent kills it with SIGKILL at a
// random point and then checks the file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/Store.h"
#include "platform/store/StoreTestSupport.h"

using platform::Store;

namespace {

constexpr int kValues = 10000;
constexpr int kTrials = 5;

// Value i: most are single writes (ints and floats alternating); every 97th is a purchase-
// like group of three writes in one transaction, reported once the group is committed.
bool isGroup(int i) {
    return i % 97 == 50;
}
std::string intKey(int i) {
    return "k" + std::to_string(i);
}
std::string floatKey(int i) {
    return "f" + std::to_string(i);
}
std::string groupKey(int i, char part) {
    return "g" + std::to_string(i) + part;
}

[[noreturn]] void runWriter(const std::string& path, int reportFd) {
    platform::Log::setStderr(false);
    auto store = Store::open(path);
    for (std::int32_t i = 0; i < kValues; ++i) {
        if (isGroup(i)) {
            Store::Transaction tx(*store);
            store->setInt(groupKey(i, 'a'), i);
            store->setFloat(groupKey(i, 'b'), static_cast<float>(i) * 0.25f);
            store->setInt(groupKey(i, 'c'), -i);
        } else if (i % 2 == 0) {
            store->setInt(intKey(i), i);
        } else {
            store->setFloat(floatKey(i), static_cast<float>(i) * 0.5f);
        }
        if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
    }
    _exit(0);  // no destructors: the file must already hold everything
}

// Expects value i exactly as the writer wrote it; for a group, all three parts.
void expectValue(const Store& s, int i) {
    if (isGroup(i)) {
        EXPECT_EQ(s.getInt(groupKey(i, 'a'), -1), i);
        EXPECT_EQ(s.getFloat(groupKey(i, 'b'), -1.0f), static_cast<float>(i) * 0.25f);
        EXPECT_EQ(s.getInt(groupKey(i, 'c'), 1), -i);
    } else if (i % 2 == 0) {
        EXPECT_EQ(s.getInt(intKey(i), -1), i);
    } else {
        EXPECT_EQ(s.getFloat(floatKey(i), -1.0f), static_cast<float>(i) * 0.5f);
    }
}

TEST(StoreCrash, EveryReportedValueSurvivesSigkill) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);

    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        storetest::ScratchDir dir;
        const std::string path = dir.file("save.db");
        const int killAfter = std::uniform_int_distribution<int>(1, kValues - 1)(rng);

        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            runWriter(path, fds[1]);
        }
        close(fds[1]);

        int reported = -1;  // highest value reported as committed
        int read_ = 0;
        std::int32_t i;
        while (read(fds[0], &i, sizeof i) == static_cast<ssize_t>(sizeof i)) {
            EXPECT_EQ(i, reported + 1) << "reports come in order";
            reported = i;
            if (++read_ == killAfter) kill(child, SIGKILL);
        }
        // Reports already in the pipe when the kill landed were committed too: read to EOF.
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0));

        platform::LogCapture log;
        auto s = Store::open(path);
        EXPECT_TRUE(log.errors().empty()) << "a killed writer leaves a sound file";
        for (int v = 0; v <= reported; ++v) {
            expectValue(*s, v);
            if (testing::Test::HasFailure())
                FAIL() << "value " << v << " of " << reported << " reported is lost";
        }
        // The write in flight at the kill is there entirely or not at all.
        int next = reported + 1;
        if (next < kValues && isGroup(next)) {
            bool a = s->hasInt(groupKey(next, 'a')), b = s->hasFloat(groupKey(next, 'b')),
                 c = s->hasInt(groupKey(next, 'c'));
            EXPECT_TRUE(a == b && b == c) << "group " << next << " was half written";
        }
    }
}

// A scope's writes are committed when the outermost scope closes, and not before: a crash
// inside it leaves none of them, and what was committed earlier stays.
TEST(StoreCrash, KilledInsideATransactionScopeSavesNothingOfIt) {
    storetest::ScratchDir dir;
    const std::string path = dir.file("save.db");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        platform::Log::setStderr(false);
        auto store = Store::open(path);
        store->setInt("CLevel", 5);
        Store::Transaction outer(*store);
        store->setInt("DropUnlock", 1);
        {
            Store::Transaction inner(*store);
            store->setFloat("TotalUpgradeCash", 100.0f);
        }
        char ready = 'r';
        if (write(fds[1], &ready, 1) != 1) _exit(3);
        for (;;) pause();  // killed here, the outer scope still open
    }
    close(fds[1]);
    char ready = 0;
    ASSERT_EQ(read(fds[0], &ready, 1), 1);
    kill(child, SIGKILL);
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);

    auto s = Store::open(path);
    EXPECT_EQ(s->getInt("CLevel"), 5);
    EXPECT_FALSE(s->hasInt("DropUnlock"));
    EXPECT_FALSE(s->hasFloat("TotalUpgradeCash"));
}

}  // namespace
