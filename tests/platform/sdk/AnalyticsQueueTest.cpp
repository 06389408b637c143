// The durable analytics queue: events survive a reopen, the queue is bounded, sent events move
// to their record in one step, the file is its owner's alone, and a damaged file is moved aside.
#include "platform/sdk/AnalyticsQueue.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"

using platform::AnalyticsEvent;
using platform::AnalyticsQueue;

namespace {

namespace fs = std::filesystem;

// The id is n in hex, padded with zeros to 32 digits, so event(10).id ends in "0a". The same n
// gives the same id on each call, which lets a test name an event again with event(n).id instead
// of keeping the object. The time is n seconds in nanoseconds, and the LL keeps that product in 64
// bits.
AnalyticsEvent event(int n, std::vector<platform::AnalyticsParameter> parameters = {}) {
    // 32 digits and the terminating zero fill the buffer exactly.
    char id[33];
    std::snprintf(id, sizeof id, "%032x", n);
    return {id, "Event_" + std::to_string(n), std::move(parameters), 1'000'000'000LL * n};
}

// Keeps the order of its input, so comparing the result checks the order of the queue as well as
// its content.
std::vector<std::string> names(const std::vector<AnalyticsEvent>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.name);
    return out;
}

struct AnalyticsQueueTest : ::testing::Test {
    fs::path dir;
    std::string path;
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/racer-queue-XXXXXX";
        dir = mkdtemp(tmpl);
        // "sub" is not created here: opening the queue has to make it, and a test that plants its
        // own file makes it first.
        path = (dir / "sub" / "save-analytics.db").string();
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(AnalyticsQueueTest, EventsSurviveAReopenWithTheirIdsTimesAndParameters) {
    // One parameter of each kind: a negative integer, a fraction that binary floating point holds
    // exactly, so it can be compared with ==, and a text with quotes, which breaks if it is stored
    // unescaped.
    std::vector<platform::AnalyticsParameter> params = {
        {"level", std::int64_t{-3}}, {"ratio", 0.25}, {"world", std::string("W \"x\"")}};
    {
        auto q = AnalyticsQueue::open(path);
        ASSERT_TRUE(q->persistent()) << "the folder is made";
        EXPECT_EQ(q->push(event(1)), 0u);
        EXPECT_EQ(q->push(event(2, params)), 0u);
    }
    // The first queue went out of scope above, so what is read here can only come from the file.
    auto q = AnalyticsQueue::open(path);
    std::vector<AnalyticsEvent> got = q->queued();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].id, event(1).id);
    EXPECT_EQ(got[0].timeUnixNano, 1'000'000'000LL);
    EXPECT_EQ(got[1].name, "Event_2");
    EXPECT_EQ(got[1].parameters, params);
}

TEST_F(AnalyticsQueueTest, TheFileAndItsJournalAreTheOwnersAlone) {
    auto q = AnalyticsQueue::open(path);
    ASSERT_TRUE(q->persistent());
    EXPECT_EQ(q->push(event(1)), 0u);
    // SQLite keeps the -wal and -shm files beside the database while it is in use, so they are
    // checked with q still open and after a write.
    for (const std::string& p : {path, path + "-wal", path + "-shm"}) {
        struct stat st {};
        ASSERT_EQ(stat(p.c_str(), &st), 0) << p;
        // The mask cuts off the file type bits that st_mode also holds.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << p;
    }
}

TEST_F(AnalyticsQueueTest, AnExistingFileOpenToOthersIsTakenDownToItsOwner) {
    { AnalyticsQueue::open(path)->push(event(1)); }
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    auto q = AnalyticsQueue::open(path);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Narrowing the mode keeps the content: the event pushed before the chmod is still there.
    EXPECT_EQ(q->size(), 1u);
}

TEST_F(AnalyticsQueueTest, BeyondItsBoundTheOldestAreDroppedAndCounted) {
    {
        auto q = AnalyticsQueue::open(path, 3);
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(q->push(event(i)), 0u);
        // push returns how many events it dropped to make room. With a bound of 3 the fourth push
        // drops Event_1 and the fifth Event_2, which leaves 3, 4 and 5.
        EXPECT_EQ(q->push(event(4)), 1u);
        EXPECT_EQ(q->push(event(5)), 1u);
        EXPECT_EQ(names(q->queued()), (std::vector<std::string>{"Event_3", "Event_4", "Event_5"}));
    }
    auto q = AnalyticsQueue::open(path, 3);
    // This object has dropped nothing yet, so the 2 must have been read back from the file.
    EXPECT_EQ(q->droppedTotal(), 2) << "kept in the file";
    EXPECT_EQ(q->size(), 3u) << "counted again at open";
    EXPECT_EQ(q->push(event(6)), 1u) << "still at its bound";
    EXPECT_EQ(q->size(), 3u);
}

TEST_F(AnalyticsQueueTest, SentEventsMoveToTheRecordInOneStep) {
    auto q = AnalyticsQueue::open(path, 3);
    for (int i = 1; i <= 3; ++i) (void)q->push(event(i));
    EXPECT_EQ(names(q->peek(2)), (std::vector<std::string>{"Event_1", "Event_2"}));
    // Event 9 was never queued (or dropped meanwhile): skipped.
    EXPECT_EQ(q->markSent({event(1).id, event(9).id, event(2).id}, 77), 2u);
    // peek(2) left its events in the queue. Only markSent took them out, which is why it could
    // count 2 above.
    EXPECT_EQ(names(q->queued()), std::vector<std::string>{"Event_3"});
    EXPECT_EQ(q->size(), 1u);
    auto sent = q->sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].event.name, "Event_1");
    EXPECT_EQ(sent[1].sentUnixNano, 77);
    EXPECT_EQ(q->markSent({event(1).id}, 78), 0u) << "sent once only";
    // The record keeps the newest maxQueued.
    for (int i = 10; i < 14; ++i) (void)q->push(event(i));
    // Event_3 was still queued when 10 to 13 came, so the bound of 3 dropped Event_3 and then
    // Event_10, leaving 11, 12 and 13. Marking them would make five records with Events 1 and 2;
    // the two oldest go, so the record starts at Event_11.
    EXPECT_EQ(q->markSent({event(11).id, event(12).id, event(13).id}, 79), 3u);
    EXPECT_EQ(names({q->sent()[0].event}), std::vector<std::string>{"Event_11"});
    EXPECT_EQ(q->sent().size(), 3u);
}

TEST_F(AnalyticsQueueTest, ADamagedFileIsMovedAsideAndAFreshQueueStarts) {
    fs::create_directories(fs::path(path).parent_path());
    // 4096 bytes of 'x' have no SQLite header. The temporary stream closes at the end of the
    // statement, so the bytes are in the file before the queue opens it.
    std::ofstream(path) << std::string(4096, 'x');
    platform::LogCapture log;
    auto q = AnalyticsQueue::open(path);
    EXPECT_TRUE(q->persistent());
    EXPECT_EQ(q->push(event(1)), 0u);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_TRUE(log.contains("damaged")) << log.errors()[0];
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path()))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
            ++aside;
            // The unchanged size shows that the bad file was renamed, not rewritten or emptied.
            EXPECT_EQ(fs::file_size(entry.path()), 4096u) << "kept as it was";
        }
    EXPECT_EQ(aside, 1);
}

// A queue file of the current version whose tables do not hold what the queue reads and
// writes: it passes SQLite's integrity check, yet every event would be refused for ever. The
// first was found by the fuzzer (a flipped bit renamed a column: "name" became "nime").
struct ForeignSchema {
    const char* what;
    const char* sql;
};

// GoogleTest finds this by the argument's type. Without it a failing case would be printed as the
// raw bytes of two pointers.
void PrintTo(const ForeignSchema& c, std::ostream* os) {
    *os << c.what;
}

class QueueSchema : public AnalyticsQueueTest, public testing::WithParamInterface<ForeignSchema> {};

TEST_P(QueueSchema, IsDamageThatIsMovedAsideForAFreshQueue) {
    fs::create_directories(fs::path(path).parent_path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, GetParam().sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // Closed before the queue opens the same path, so no second connection holds the file while it
    // is moved.
    sqlite3_close(db);

    platform::LogCapture log;
    auto q = AnalyticsQueue::open(path);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_TRUE(log.contains("was damaged")) << log.errors()[0];
    EXPECT_TRUE(q->persistent());
    EXPECT_EQ(q->size(), 0u);
    // The push writes to one table and markSent below to the other, so both are shown to work in
    // the fresh file.
    q->push(event(1));
    EXPECT_EQ(names(q->queued()), std::vector<std::string>{"Event_1"}) << "the fresh queue takes events";
    EXPECT_EQ(q->markSent({event(1).id}, 5), 1u);
    EXPECT_EQ(log.errors().size(), 1u) << "and nothing more goes wrong";
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
        const std::string name = entry.path().filename().string();
        // A moved journal can carry the same mark in its name, but it is not a database that could
        // be opened below.
        if (name.find(".corrupt-") == std::string::npos || name.find("-wal") != std::string::npos) continue;
        ++aside;
        // Kept with its tables (SQLite's switch to a write-ahead journal is all that changed).
        ASSERT_EQ(sqlite3_open_v2(entry.path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        // LIMIT 0 returns no rows, yet the statement fails if the table does not exist.
        EXPECT_EQ(sqlite3_exec(db, "SELECT 1 FROM queued LIMIT 0", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    EXPECT_EQ(aside, 1);
}

// These three definitions are the sound parts. Each broken schema below replaces or leaves out one
// of them, so a case fails for one table alone.
constexpr const char* kGoodSent =
    "CREATE TABLE sent(seq INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL UNIQUE, name TEXT NOT NULL,"
    " params TEXT NOT NULL, time_ns INTEGER NOT NULL, sent_ns INTEGER NOT NULL);";
constexpr const char* kGoodQueued =
    "CREATE TABLE queued(seq INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL UNIQUE, name TEXT NOT NULL,"
    " params TEXT NOT NULL, time_ns INTEGER NOT NULL);";
constexpr const char* kGoodMeta = "CREATE TABLE meta(key TEXT PRIMARY KEY, value INTEGER NOT NULL);";

// It also holds one row, so the size of 0 that the test expects shows that nothing is carried over
// from the damaged file.
const std::string kRenamedName =
    std::string(
        "CREATE TABLE queued(seq INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL UNIQUE, nime TEXT NOT "
        "NULL, params TEXT NOT NULL, time_ns INTEGER NOT NULL);") +
    "INSERT INTO queued(id, nime, params, time_ns) VALUES('00000000000000000000000000000007', 'E', '[]', "
    "1);" +
    kGoodSent + kGoodMeta + "PRAGMA user_version=1;";
const std::string kNoSentTime =
    std::string(kGoodQueued) +
    "CREATE TABLE sent(seq INTEGER PRIMARY KEY, id TEXT, name TEXT, params TEXT, time_ns INTEGER);" +
    kGoodMeta + "PRAGMA user_version=1;";
const std::string kNoMeta = std::string(kGoodQueued) + kGoodSent + "PRAGMA user_version=1;";

// The cases keep only pointers into the strings above. Those are constants at namespace scope, so
// the pointers stay valid for the whole run.
INSTANTIATE_TEST_SUITE_P(AnalyticsQueueTest, QueueSchema,
                         testing::Values(ForeignSchema{"queued_without_name", kRenamedName.c_str()},
                                         ForeignSchema{"sent_without_sent_time", kNoSentTime.c_str()},
                                         ForeignSchema{"no_meta_table", kNoMeta.c_str()}),
                         [](const testing::TestParamInfo<ForeignSchema>& i) {
                             // GoogleTest allows only letters, digits and underscores in a test
                             // name, so the labels must keep to these.
                             return std::string(i.param.what);
                         });

TEST_F(AnalyticsQueueTest, AFileWhoseIdIndexMissesRowsIsDamage) {
    // Found by the fuzzer: the pages are sound (SQLite's quick check passes) but the unique
    // indexes of event ids miss a row each, so the queue would take an id it already holds.
    fs::create_directories(fs::path(path).parent_path());
    // Works on a copy, because opening the queue moves the file away and the test data must stay
    // for the next run.
    fs::copy_file(RACER_SDK_TEST_DATA "/queue-index-missing-rows.db", path);
    platform::LogCapture log;
    auto q = AnalyticsQueue::open(path);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_TRUE(log.contains("was damaged")) << log.errors()[0];
    EXPECT_EQ(q->size(), 0u) << "a fresh queue";
    AnalyticsEvent held = event(1);
    held.id = "0123456789abcdef0123456789abcdef";  // the id the damaged file's record holds
    q->push(held);
    EXPECT_EQ(q->markSent({held.id}, 2), 1u);
    EXPECT_EQ(q->sent().size(), 1u) << "recorded once";
}

TEST_F(AnalyticsQueueTest, AnUnusablePlaceKeepsTheQueueInMemoryWithOneLine) {
    fs::create_directories(dir / "sub");
    // A directory cannot be opened as a database, and this holds even for a user whom file
    // permissions do not stop.
    fs::create_directories(path);  // a folder where the file should be
    platform::LogCapture log;
    auto q = AnalyticsQueue::open(path);
    EXPECT_FALSE(q->persistent());
    EXPECT_EQ(q->push(event(1)), 0u);
    EXPECT_EQ(q->size(), 1u);
    // Counted after the push, so falling back to memory costs one line in total and not one for
    // each event.
    EXPECT_EQ(log.errors().size(), 1u);
}

}  // namespace
