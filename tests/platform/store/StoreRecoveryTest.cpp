// What the store does with a save it cannot use: damaged files are moved aside with their
// bytes intact, unwritable locations keep the game going in memory, and a save from a newer
// game is read but never written.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/Store.h"
#include "platform/store/StoreTestSupport.h"

using namespace std::chrono_literals;
using platform::LogCapture;
using platform::Store;
using storetest::PinnedClock;
using storetest::readBytes;
using storetest::ScratchDir;
using storetest::writeBytes;

namespace {

// The stamp a file moved aside at `t` carries, as a person reads the local clock.
std::string localStamp(platform::Clock::TimePoint t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    // localtime_r breaks the time down in the machine's own time zone, and the format below drops
    // anything finer than a second. With the zone set to UTC, the pinned start 1798054200 becomes
    // "20261223-193000". Two files moved aside within one second therefore share a stamp.
    localtime_r(&tt, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// A real save with enough keys to span several pages.
void writeSave(const std::string& path, int keys) {
    auto s = Store::open(path);
    // One transaction covers both writes of each round, so 400 keys make 800 values in a single
    // scope. It is declared after the store and so ends before the store closes.
    Store::Transaction tx(*s);
    for (int i = 0; i < keys; ++i) {
        s->setInt("level-key-" + std::to_string(i), i);
        s->setFloat("cash-key-" + std::to_string(i), static_cast<float>(i) * 50.0f);
    }
}

// Runs SQL on the file with a plain connection, as another program would.
void sqlExec(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    // ASSERT leaves only this helper, not the test that called it, so a caller carries on with the
    // file as it stands.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// One way to spoil a save. `make` builds the file and any companions at the given path, and
// `movedAside` says whether opening it must rename it or may go on using it. `name` becomes part
// of the test's name, so it has to be unique and made of letters and digits.
struct DamagedCase {
    const char* name;
    std::function<void(const std::string& path)> make;
    bool movedAside;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in failure messages
// instead of a dump of the struct's bytes.
void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedSave : public testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedSave, IsMovedAsideIntactAndAFreshSaveStarts) {
    const DamagedCase& c = GetParam();
    ScratchDir dir;
    const std::string path = dir.file("save.db");
    c.make(path);
    // The bytes are taken before the store sees the file, since opening it may rename it and put a
    // fresh save at the same path.
    const std::string original = readBytes(path);
    std::map<std::string, std::string> companions;  // suffix -> bytes
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        if (storetest::fs::exists(path + suffix)) companions[suffix] = readBytes(path + suffix);
    // The clock stands still from here, so the stamp computed after the open equals the one the
    // store put in the file name, even when the open takes a while.
    PinnedClock clock;

    // Capturing starts after `make`, so errors logged while building the file are not counted
    // against the open under test.
    LogCapture log;
    auto s = Store::open(path);
    const std::string aside = path + ".corrupt-" + localStamp(clock.now());
    if (c.movedAside) {
        // ASSERT rather than EXPECT, because the next line indexes the list.
        ASSERT_EQ(log.errors().size(), 1u);
        const std::string line = log.errors()[0];
        EXPECT_NE(line.find(path), std::string::npos) << line;
        EXPECT_NE(line.find(aside), std::string::npos) << line;
        ASSERT_TRUE(storetest::fs::exists(aside));
        EXPECT_EQ(readBytes(aside), original) << "the damaged file keeps its bytes";
        for (const auto& [suffix, bytes] : companions) {
            EXPECT_EQ(readBytes(aside + suffix), bytes) << suffix << " goes with it, intact";
            // readBytes gives an empty string for a missing file, so this holds both when the
            // fresh save has no such companion and when it has a new one with other content.
            EXPECT_NE(readBytes(path + suffix), bytes) << suffix << " does not stay with the fresh save";
        }
    } else {
        EXPECT_TRUE(log.errors().empty());
        EXPECT_TRUE(dir.namesStartingWith("save.db.corrupt").empty());
    }
    // writeSave stores this key in each case that starts from a real save, even one with 3 keys
    // (0, 1 and 2), so its absence shows that no old value was carried over.
    EXPECT_FALSE(s->hasInt("level-key-1"));
    s->setInt("CLevel", 4);
    s->setFloat("TotalBonusCollected", 1200.0f);
    // The store must be closed before the same path is opened again, since a running store holds
    // its save.
    s.reset();

    // Drops the error logged for the damaged file, so the check below sees what the second open
    // logs and nothing earlier.
    log.clear();
    auto reopened = Store::open(path);
    EXPECT_TRUE(log.errors().empty()) << "the fresh save is sound";
    EXPECT_EQ(reopened->getInt("CLevel"), 4);
    EXPECT_EQ(reopened->getFloat("TotalBonusCollected"), 1200.0f);
}

// Overwrites `count` bytes starting at `from` and keeps the file's length. The size must be
// strictly greater than `from + count`, so at least one byte after the range stays as it was.
void scribble(const std::string& path, size_t from, size_t count) {
    std::string bytes = readBytes(path);
    ASSERT_GT(bytes.size(), from + count);
    // The cast keeps the low byte, so the pattern follows the offset and repeats every 256 bytes:
    // offset 4096 gets 0xA5, offset 4097 gets 0xA4. Different offsets within a page thus get
    // different garbage.
    for (size_t i = from; i < from + count; ++i) bytes[i] = static_cast<char>(0xA5 ^ i);
    writeBytes(path, bytes);
}

// Each case runs as a test of its own, named by the lambda at the end, for example
// Store/DamagedSave.IsMovedAsideIntactAndAFreshSaveStarts/TextFile.
INSTANTIATE_TEST_SUITE_P(
    Store, DamagedSave,
    testing::Values(
        DamagedCase{"TextFile",
                    [](const std::string& p) { writeBytes(p, std::string(300, 'x') + "\nnot a save\n"); },
                    true},
        DamagedCase{"RandomBytes",
                    [](const std::string& p) {
                        // The fixed seed gives the same 8192 bytes on every run, so a failure can
                        // be repeated.
                        std::mt19937 rng(7);
                        std::string b(8192, '\0');
                        for (char& ch : b) ch = static_cast<char>(rng());
                        writeBytes(p, b);
                    },
                    true},
        DamagedCase{"ScribbledPages",
                    [](const std::string& p) {
                        writeSave(p, 400);
                        // Bytes 4096 to 12287 are overwritten while the first 4096 stay whole. The
                        // file still starts with a valid SQLite header, so looking at the header
                        // alone would not reveal the damage.
                        scribble(p, 4096, 8192);  // the tables' first pages
                    },
                    true},
        DamagedCase{"Truncated",
                    [](const std::string& p) {
                        writeSave(p, 2000);
                        // Keeping the first half leaves the header intact but takes away pages
                        // that the rest of the database refers to. 2000 keys make the file large
                        // enough for that.
                        std::string b = readBytes(p);
                        writeBytes(p, b.substr(0, b.size() / 2));
                    },
                    true},
        DamagedCase{"OneByte", [](const std::string& p) { writeBytes(p, "x"); }, true},
        DamagedCase{"HeaderOnly",
                    [](const std::string& p) { writeBytes(p, std::string("SQLite format 3\0", 16)); }, true},
        DamagedCase{"TextWithAJournal",
                    [](const std::string& p) {
                        writeBytes(p, std::string(2048, 't'));
                        // The journal has content of its own, so the test can tell whether it was
                        // moved along with the main file byte for byte.
                        writeBytes(p + "-journal", std::string(512, 'j'));
                    },
                    true},
        DamagedCase{"ScribbledWithItsJournal",
                    [](const std::string& p) {
                        writeSave(p, 400);
                        scribble(p, 4096, 8192);
                        writeBytes(p + "-wal", std::string(4096, 'w'));
                    },
                    true},
        // Databases of another program: never adopted, never switched to our journal.
        DamagedCase{"AnotherProgramsDatabase",
                    [](const std::string& p) {
                        // This database is perfectly sound. It has to be refused for the tables it
                        // holds, and the row in it must survive in the file moved aside.
                        sqlExec(p,
                                "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT);"
                                "INSERT INTO notes(body) VALUES('keep me');");
                        writeBytes(p + "-journal", std::string(600, '\0'));
                    },
                    true},
        DamagedCase{"OurTableNamesOtherColumns",
                    [](const std::string& p) {
                        // The table names and the version number fit a save, but the columns do
                        // not, so a check of names and version alone would accept this file.
                        sqlExec(p,
                                "CREATE TABLE ints(a, b); CREATE TABLE floats(a, b);"
                                "PRAGMA user_version = 1;");
                    },
                    true},
        DamagedCase{"OurTablesAndATrigger",
                    [](const std::string& p) {
                        writeSave(p, 3);
                        // The tables, columns and version come from a real save. Only the trigger
                        // is foreign, and it would empty the floats whenever an int is inserted.
                        sqlExec(p, "CREATE TRIGGER t AFTER INSERT ON ints BEGIN DELETE FROM floats; END;");
                    },
                    true},
        DamagedCase{"OurTablesWithoutAVersion",
                    [](const std::string& p) {
                        writeSave(p, 3);
                        // Everything else in this save is genuine, so the version number alone
                        // decides the outcome.
                        sqlExec(p, "PRAGMA user_version = 0;");
                    },
                    true},
        // A zero-length file is an empty database (a crash right after creating it), not damage.
        DamagedCase{"EmptyFile", [](const std::string& p) { writeBytes(p, ""); }, false}),
    [](const testing::TestParamInfo<DamagedCase>& i) { return i.param.name; });

TEST(StoreRecovery, AnEarlierDamagedFileMovedAsideInTheSameSecondIsKept) {
    ScratchDir dir;
    const std::string path = dir.file("save.db");
    PinnedClock clock;
    // This is the very name the store would choose for the next damaged file, because the pinned
    // clock gives both the same second. The store has to find it taken and add "-2" instead of
    // replacing it.
    const std::string first = path + ".corrupt-" + localStamp(clock.now());
    writeBytes(first, "the first damaged save");
    writeBytes(path, std::string(600, 'y'));

    LogCapture log;
    auto s = Store::open(path);
    EXPECT_EQ(readBytes(first), "the first damaged save");
    EXPECT_EQ(readBytes(first + "-2"), std::string(600, 'y'));
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find(first + "-2"), std::string::npos);
}

TEST(StoreRecovery, UnwritableLocationKeepsValuesInMemoryLogsOnceAndRetriesLater) {
    ScratchDir dir;
    // A regular file where the save's folder should be: no user, root included, can write here.
    const std::string blocker = dir.file("racer");
    writeBytes(blocker, "in the way");
    const std::string path = blocker + "/save.db";
    PinnedClock clock;

    LogCapture log;
    auto s = Store::open(path);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find(path), std::string::npos);

    s->setInt("CLevel", 7);
    s->setFloat("TotalBonusCollected", 600.0f);
    for (int i = 0; i < 5; ++i) {
        // Each round goes past the retry interval, so each write is due to try the file again.
        // That makes five failed retries, which must add nothing to the one error logged at the
        // open.
        clock.advance(Store::kRetryInterval + 1s);
        s->setFloat("TextAmount", static_cast<float>(i));
    }
    EXPECT_EQ(log.errors().size(), 1u) << "failed retries stay quiet";
    EXPECT_EQ(s->getInt("CLevel"), 7);
    EXPECT_EQ(s->getFloat("TotalBonusCollected"), 600.0f);
    EXPECT_TRUE(s->pending());

    // The folder becomes possible; a write within the retry interval does not try yet.
    storetest::fs::remove(blocker);
    // The clock has not moved since the last failed retry in the loop, so no new attempt is due
    // although the folder could now be created.
    s->setInt("Reward", 1);
    EXPECT_FALSE(storetest::fs::exists(path));
    // Advancing by exactly the interval is enough: a retry is due when the interval has passed in
    // full, not only after it.
    clock.advance(Store::kRetryInterval);
    s->setInt("Reward", 2);
    EXPECT_TRUE(storetest::fs::exists(path));
    EXPECT_FALSE(s->pending());
    EXPECT_EQ(log.count("is written again"), 1);
    EXPECT_EQ(log.errors().size(), 1u);
    s.reset();

    auto reopened = Store::open(path);
    EXPECT_EQ(reopened->getInt("CLevel"), 7);
    EXPECT_EQ(reopened->getFloat("TotalBonusCollected"), 600.0f);
    // The last value the loop wrote while saving was impossible. The earlier ones, 0 to 3, were
    // replaced in memory before the file could be written.
    EXPECT_EQ(reopened->getFloat("TextAmount"), 4.0f);
    EXPECT_EQ(reopened->getInt("Reward"), 2);
}

// Disk full while playing: the process may not grow any file (RLIMIT_FSIZE 0), so the
// save's journal cannot take the next commit.
class FileSizeLimit {
  public:
    FileSizeLimit() {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // By default SIGXFSZ ends the process. Ignoring it before the limit is set makes a write
        // beyond the limit fail with an error, which the store can then handle.
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        platform::Log::setStderr(false);  // stderr may be a file under the same limit
        rlimit none = saved_;
        // Only the soft limit is lowered. The hard limit stays as it was, because a process
        // without privileges could not raise it again in lift().
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FileSizeLimit() { lift(); }
    void lift() {
        // A test may lift the limit early and the destructor calls this again, so the second call
        // must do nothing.
        if (lifted_) return;
        lifted_ = true;
        // The limit goes back up before the old signal handler returns, so no write can meet the
        // default action while growth is still forbidden.
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, oldHandler_);
        platform::Log::setStderr(true);
    }

  private:
    rlimit saved_{};
    sighandler_t oldHandler_;
    bool lifted_ = false;
};

TEST(StoreRecovery, DiskFullWhilePlayingLogsOnceKeepsValuesAndCatchesUpLater) {
    ScratchDir dir;
    const std::string path = dir.file("save.db");
    PinnedClock clock;
    auto s = Store::open(path);
    s->setInt("CLevel", 1);
    s->setFloat("CollectedCash", 50.0f);

    LogCapture log;
    {
        FileSizeLimit full;
        s->setInt("CLevel", 2);
        s->setFloat("CollectedCash", 100.0f);
        // Past the interval, the end of the transaction below is due to retry. It fails as well,
        // and the single error expected further down shows that it does so quietly.
        clock.advance(Store::kRetryInterval + 1s);
        {
            Store::Transaction tx(*s);
            s->setInt("DropUnlock", 1);
            s->setFloat("Cost", 0.0f);
        }
        EXPECT_EQ(s->getInt("CLevel"), 2);
        EXPECT_EQ(s->getInt("DropUnlock"), 1);
        EXPECT_TRUE(s->pending());
        full.lift();
        EXPECT_EQ(log.errors().size(), 1u);
        // The check above is an EXPECT and does not stop the test, so the list may be empty here.
        if (!log.errors().empty()) {
            EXPECT_NE(log.errors()[0].find(path), std::string::npos);
        }
    }
    clock.advance(Store::kRetryInterval);
    s->setFloat("Progress", 0.25f);
    EXPECT_FALSE(s->pending());
    EXPECT_EQ(log.count("is written again"), 1);
    s.reset();

    auto reopened = Store::open(path);
    EXPECT_EQ(reopened->getInt("CLevel"), 2);
    EXPECT_EQ(reopened->getFloat("CollectedCash"), 100.0f);
    EXPECT_EQ(reopened->getInt("DropUnlock"), 1);
    // The value saved is 0.0, which getFloat also returns for a missing key, so only hasFloat can
    // prove that the key reached the file.
    EXPECT_TRUE(reopened->hasFloat("Cost"));
    EXPECT_EQ(reopened->getFloat("Progress"), 0.25f);
}

TEST(StoreRecovery, SaveFromANewerGameIsReadButNeverWritten) {
    ScratchDir dir;
    const std::string path = dir.file("save.db");
    {
        // The inner scope closes the store before the plain connection below changes the version
        // in the same file.
        auto s = Store::open(path);
        s->setInt("CLevel", 9);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    // The second run is the proof: the first one sets "CLevel" to 10 in memory, and reading 9
    // again shows that nothing of it reached the file.
    for (int run = 0; run < 2; ++run) {
        LogCapture log;
        auto s = Store::open(path);
        EXPECT_EQ(log.errors().size(), 1u);
        EXPECT_EQ(s->getInt("CLevel"), 9) << "run " << run;
        s->setInt("CLevel", 10);
        EXPECT_EQ(s->getInt("CLevel"), 10);
        EXPECT_EQ(log.errors().size(), 1u);
    }
    EXPECT_TRUE(dir.namesStartingWith("save.db.corrupt").empty());
}

// The file is damaged while the game cannot write (the disk failed): the retry finds the
// damage, moves the file aside and saves everything the game holds, not only what changed
// since the failure.
TEST(StoreRecovery, DamageFoundOnARetryMovesTheFileAsideAndSavesEverythingAfresh) {
    ScratchDir dir;
    const std::string path = dir.file("save.db");
    PinnedClock clock;
    auto s = Store::open(path);
    s->setInt("CLevel", 12);
    s->setFloat("TotalUpgradeCash", 300.0f);

    LogCapture log;
    {
        FileSizeLimit full;
        // This write fails and becomes the one change waiting to be saved, while "CLevel" and
        // "TotalUpgradeCash" are already in the file and nowhere among the pending changes.
        s->setInt("Reward", 3);
    }
    // Both files keep their length but lose all content, so nothing can be recovered from them.
    // file_size throws for a missing file, so the test depends on the "-wal" file still being
    // beside the save at this point.
    for (const std::string& f : {path, path + "-wal"})
        writeBytes(f, std::string(static_cast<size_t>(storetest::fs::file_size(f)), 'z'));
    clock.advance(Store::kRetryInterval);
    s->setFloat("Progress", 0.5f);
    EXPECT_FALSE(s->pending());
    // The stamp is computed after the clock was advanced, because the file is moved aside during
    // the retry and not at the first open.
    const std::string aside = path + ".corrupt-" + localStamp(clock.now());
    EXPECT_EQ(log.count(aside), 1);
    EXPECT_TRUE(storetest::fs::exists(aside));
    s.reset();

    auto reopened = Store::open(path);
    EXPECT_EQ(reopened->getInt("CLevel"), 12) << "values saved before the failure are saved again";
    EXPECT_EQ(reopened->getFloat("TotalUpgradeCash"), 300.0f);
    EXPECT_EQ(reopened->getInt("Reward"), 3);
    EXPECT_EQ(reopened->getFloat("Progress"), 0.5f);
}

// The running game holds its save. A second copy could not read it at start, so whatever it
// plays is not the player's progress: it plays on in memory and never writes the file, not
// even once the first copy has closed it (its values would replace the player's).
TEST(StoreRecovery, ASecondCopyThatCouldNotReadTheSaveNeverWritesIt) {
    ScratchDir dir;
    const std::string path = dir.file("save.db");
    PinnedClock clock;
    auto first = Store::open(path);
    first->setInt("CLevel", 10);
    first->setFloat("TotalBonusCollected", 6000.0f);

    LogCapture log;
    auto second = Store::open(path);  // waits the busy timeout, then gives up
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("database is locked"), std::string::npos) << log.errors()[0];
    EXPECT_EQ(second->saving(), Store::Saving::Retrying);
    EXPECT_EQ(second->savedInt("CLevel"), std::nullopt) << "it cannot know what the file holds";
    second->setInt("CLevel", 1);
    second->setFloat("TotalBonusCollected", 600.0f);

    // Closing the first copy frees the file. From here on a lock no longer keeps the second copy
    // from writing, only its own decision not to.
    first.reset();
    clock.advance(Store::kRetryInterval);
    second->setFloat("Cost", 150.0f);  // a write after the interval retries: the file is free now
    EXPECT_EQ(second->saving(), Store::Saving::No);
    ASSERT_EQ(log.errors().size(), 2u);
    EXPECT_NE(log.errors()[1].find("without saving"), std::string::npos) << log.errors()[1];
    EXPECT_EQ(second->getInt("CLevel"), 1) << "the run plays on with its own values";
    // Even an explicit flush has to report failure, since the second copy has given up saving for
    // good.
    EXPECT_FALSE(second->flush());
    second.reset();

    auto reopened = Store::open(path);
    EXPECT_EQ(reopened->getInt("CLevel"), 10);
    EXPECT_EQ(reopened->getFloat("TotalBonusCollected"), 6000.0f);
    EXPECT_FALSE(reopened->hasFloat("Cost"));
}

// A copy that read the save and then could not write it (the disk was full) lets go of the
// file; another copy plays on it meanwhile. The first one's retry finds values it never read
// and leaves them.
TEST(StoreRecovery, ASaveChangedWhileThisCopyCouldNotWriteIsNotOverwritten) {
    ScratchDir dir;
    const std::string path = dir.file("save.db");
    PinnedClock clock;
    auto first = Store::open(path);
    first->setInt("CLevel", 4);

    LogCapture log;
    {
        FileSizeLimit full;
        first->setInt("CLevel", 5);
    }
    EXPECT_EQ(first->saving(), Store::Saving::Retrying);
    {
        auto other = Store::open(path);
        // Reading 4 shows that the 5 set under the size limit never reached the file. The 9
        // written next is the change that the first copy has not seen.
        EXPECT_EQ(other->getInt("CLevel"), 4);
        other->setInt("CLevel", 9);
    }
    clock.advance(Store::kRetryInterval);
    first->setInt("Reward", 2);
    EXPECT_EQ(first->saving(), Store::Saving::No);
    EXPECT_EQ(log.count("was changed by another program or copy of the game"), 1);
    first.reset();
    // The temporary store lives until the end of this statement, long enough for the read.
    EXPECT_EQ(Store::open(path)->getInt("CLevel"), 9);
}

// Sets an environment variable for the scope (unset when `value` is null), then restores it.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied at once, because the pointer from getenv may become invalid when
        // the variable is changed below.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive this object. String literals, as used
    // here, do.
    const char* name_;
    // Empty means the variable was not set, which differs from being set to an empty string. The
    // destructor needs the difference to restore the exact state.
    std::optional<std::string> old_;
};

// A null `xdgDataHome` leaves the variable unset, while "" sets it to an empty value. Both must
// fall back to the folder under `home`.
struct DefaultPathCase {
    const char* name;
    const char* xdgDataHome;
    const char* home;
    const char* expected;
};

void PrintTo(const DefaultPathCase& c, std::ostream* os) {
    *os << c.name;
}

class DefaultPath : public testing::TestWithParam<DefaultPathCase> {};

TEST_P(DefaultPath, FollowsTheDataFolderRules) {
    const DefaultPathCase& c = GetParam();
    ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(Store::defaultPath("racer"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Store, DefaultPath,
    testing::Values(DefaultPathCase{"Xdg", "/data/me", "/home/me", "/data/me/racer/save.db"},
                    DefaultPathCase{"NoXdg", nullptr, "/home/me", "/home/me/.local/share/racer/save.db"},
                    DefaultPathCase{"EmptyXdg", "", "/home/me", "/home/me/.local/share/racer/save.db"},
                    DefaultPathCase{"RelativeXdgIsIgnored", "data", "/home/me",
                                    "/home/me/.local/share/racer/save.db"}),
    [](const testing::TestParamInfo<DefaultPathCase>& i) { return i.param.name; });

TEST(StoreRecovery, OpeningTheDefaultPathCreatesItsFolders) {
    ScratchDir dir;
    // The temporary string may die after this line: the constructor has already passed the value
    // to setenv, which copies it.
    ScopedEnv xdg("XDG_DATA_HOME", dir.file("data/deep").c_str());
    LogCapture log;
    auto s = Store::open(Store::defaultPath("racer"));
    s->setInt("CLevel", 1);
    EXPECT_TRUE(log.errors().empty());
    // None of the three folders, data, deep and racer, existed in the scratch folder, so the store
    // must create the whole chain.
    EXPECT_TRUE(storetest::fs::exists(dir.file("data/deep/racer/save.db")));
}

}  // namespace
