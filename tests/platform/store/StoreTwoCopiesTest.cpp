// Two copies of the game on one save, and a save that cannot be written, with real processes
// on real files: each copy is a child process with its own store, stepped through its moves by
// the test over pipes. Whatever the order of events, nothing the player saved is replaced by
// values a copy never read from the file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/Store.h"
#include "platform/store/StoreTestSupport.h"

using platform::LogCapture;
using platform::Store;
using storetest::readBytes;
using storetest::ScratchDir;

namespace {

// A child process running `body`. The test and the child take turns: the test calls go(),
// the child waits for it with waitForGo() and reports a step done with done(), which the test
// waits for with waitDone(). The body returns "" when every check in it held, else what failed.
class Copy {
  public:
    using Body = std::function<std::string(Copy&)>;

    explicit Copy(Body body) {
        if (pipe(toChild_) != 0 || pipe(toTest_) != 0 || pipe(result_) != 0) ADD_FAILURE() << "pipe";
        pid_ = fork();
        if (pid_ == 0) {
            platform::Log::setStderr(false);
            std::string outcome = body(*this);
            if (outcome.empty()) outcome = "ok";
            // Length first: the test cannot wait for the end of the pipe, since other copies
            // forked later hold it open too.
            const auto size = static_cast<std::uint32_t>(outcome.size());
            if (write(result_[1], &size, sizeof size) != sizeof size ||
                write(result_[1], outcome.data(), size) != static_cast<ssize_t>(size))
                _exit(3);
            _exit(0);  // no destructors of the test's objects in the child
        }
    }
    ~Copy() {
        if (pid_ > 0 && !finished_) finish();
    }

    void go() { send(toChild_[1]); }
    void waitDone() { receive(toTest_[0]); }
    void waitForGo() { receive(toChild_[0]); }
    void done() { send(toTest_[1]); }

    // Waits for the child; what its body returned ("ok" when all held).
    std::string finish() {
        finished_ = true;
        std::string out;
        std::uint32_t size = 0;
        if (read(result_[0], &size, sizeof size) == sizeof size) {
            out.resize(size);
            for (size_t got = 0; got < size;) {
                ssize_t n = read(result_[0], out.data() + got, size - got);
                if (n <= 0) break;
                got += static_cast<size_t>(n);
            }
        }
        int status = 0;
        waitpid(pid_, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            out += " (exit status " + std::to_string(status) + ")";
        return out;
    }

  private:
    static void send(int fd) {
        char c = 1;
        if (write(fd, &c, 1) != 1) _exit(4);
    }
    static void receive(int fd) {
        char c;
        if (read(fd, &c, 1) != 1) _exit(5);
    }

    pid_t pid_ = -1;
    int toChild_[2]{}, toTest_[2]{}, result_[2]{};
    bool finished_ = false;
};

// Checks for the child's body: collects what failed.
struct Checks {
    std::string failed;
    void operator()(bool ok, const std::string& what) {
        if (!ok) failed += what + "; ";
    }
};

void writeProgress(const std::string& path) {
    auto s = Store::open(path);
    s->setInt("CLevel", 10);
    s->setFloat("TotalBonusCollected", 6000.0f);
}

TEST(StoreTwoCopies, ASecondCopyNeverOverwritesTheFirstOnesProgress) {
    ScratchDir dir;
    const std::string path = dir.file("save.db");
    writeProgress(path);

    Copy first([&](Copy& me) {
        auto s = Store::open(path);
        me.done();  // it holds the save
        me.waitForGo();
        s->setInt("CLevel", 11);  // the player finishes another race, then quits
        return std::string();
    });
    first.waitDone();

    Copy second([&](Copy& me) {
        Checks check;
        LogCapture log;
        auto s = Store::open(path);
        check(s->saving() == Store::Saving::Retrying, "the locked save is not written");
        check(log.count("database is locked") == 1, "one line says the save is in use");
        check(s->getInt("CLevel") == 0, "the copy plays on defaults");
        s->setInt("CLevel", 1);  // it plays level 0 and moves on
        s->setFloat("TotalBonusCollected", 600.0f);
        me.done();
        me.waitForGo();  // the first copy has quit
        check(!s->flush(), "the flush at exit writes nothing");
        check(s->saving() == Store::Saving::No, "it stops writing");
        check(log.count("so as not to overwrite it") == 1, "and says so");
        return check.failed;
    });
    second.waitDone();
    first.go();
    EXPECT_EQ(first.finish(), "ok");
    second.go();
    EXPECT_EQ(second.finish(), "ok");

    auto s = Store::open(path);
    EXPECT_EQ(s->getInt("CLevel"), 11);
    EXPECT_EQ(s->getFloat("TotalBonusCollected"), 6000.0f);
}

// The file can be made read-only for a child only: root writes whatever the mode says, so a
// child of a root test runs as "nobody".
bool dropToNobody() {
    if (geteuid() != 0) return true;
    return setgid(65534) == 0 && setuid(65534) == 0;
}

enum class Later { StaysReadOnly, BecomesWritable, ChangedThenWritable };

struct ReadOnlyCase {
    const char* name;
    Later later;
    int savedLevel;  // "CLevel" in the file at the end
};

void PrintTo(const ReadOnlyCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadOnlySave : public testing::TestWithParam<ReadOnlyCase> {};

TEST_P(ReadOnlySave, IsPlayedOnAndWrittenOnlyIfItStillHoldsWhatWasRead) {
    const ReadOnlyCase& c = GetParam();
    ScratchDir dir;
    const std::string path = dir.file("save.db");
    writeProgress(path);
    // Readable by everyone, writable by nobody (the folder too: SQLite writes beside the file).
    chmod(path.c_str(), 0444);
    chmod(dir.path().c_str(), 0555);
    const std::string before = readBytes(path);

    Copy game([&](Copy& me) {
        if (!dropToNobody()) return std::string("skip");
        Checks check;
        LogCapture log;
        auto s = Store::open(path);
        check(log.errors().size() == 1 && log.count("read-only") == 1, "one line says the save is read-only");
        check(s->getInt("CLevel") == 10, "the copy plays on the saved values");
        check(s->saving() == Store::Saving::Retrying, "and keeps its changes in memory");
        s->setInt("CLevel", 11);
        check(s->savedInt("CLevel") == 10, "the file still holds 10");
        me.done();
        me.waitForGo();
        s->flush();
        if (c.later == Later::BecomesWritable) {
            check(s->saving() == Store::Saving::Yes, "a save that becomes writable is written");
            check(log.count("is written again") == 1, "and the log says so");
        } else if (c.later == Later::ChangedThenWritable) {
            check(s->saving() == Store::Saving::No, "a save changed meanwhile is left alone");
        } else {
            check(s->saving() == Store::Saving::Retrying, "still waiting");
        }
        return check.failed;
    });
    game.waitDone();
    if (c.later == Later::ChangedThenWritable) {
        chmod(dir.path().c_str(), 0755);
        chmod(path.c_str(), 0644);
        Store::open(path)->setInt("CLevel", 12);  // another copy plays meanwhile
    }
    if (c.later != Later::StaysReadOnly) {
        chmod(dir.path().c_str(), 0777);
        chmod(path.c_str(), 0666);
    }
    game.go();
    const std::string outcome = game.finish();
    if (outcome == "skip") GTEST_SKIP() << "cannot run a child as another user here";
    EXPECT_EQ(outcome, "ok");

    chmod(dir.path().c_str(), 0755);
    if (c.later == Later::StaysReadOnly) {
        EXPECT_EQ(readBytes(path), before) << "not a byte changed";
    }
    EXPECT_EQ(Store::open(path)->getInt("CLevel"), c.savedLevel);
}

INSTANTIATE_TEST_SUITE_P(Store, ReadOnlySave,
                         testing::Values(ReadOnlyCase{"StaysReadOnly", Later::StaysReadOnly, 10},
                                         ReadOnlyCase{"BecomesWritable", Later::BecomesWritable, 11},
                                         ReadOnlyCase{"ChangedThenWritable", Later::ChangedThenWritable, 12}),
                         [](const testing::TestParamInfo<ReadOnlyCase>& i) { return i.param.name; });

}  // namespace
