// Values in a save that no int or float can hold (a hand-edited or foreign file, a value that
// was not finite) are damage to their key alone: the key reads as never saved, one log line
// names it, and every other key reads as saved.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <limits>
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

// The tests write sound values through Store, close it, damage the file with plain SQL over a
// separate SQLite connection, and open it through Store again. Damage is reported during that
// opening, so the LogCapture has to exist before it. A parameterised test takes one bad value at a
// time; the others cover a bad key, a flood of bad values, and non-finite floats written through
// Store itself. A failed assertion in this helper ends the helper, not the test that called it.
void sql(const std::string& path, const std::string& statement) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, statement.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// The table also decides which key is damaged, and the last field is the text expected after
// "holds" in the log line.
struct StoredCase {
    const char* name;
    const char* table;
    const char* value;  // SQL literal
    const char* logged;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const StoredCase& c, std::ostream* os) {
    *os << c.name;
}

class StoredValue : public testing::TestWithParam<StoredCase> {};

TEST_P(StoredValue, OutOfRangeIsDamageToItsKeyAlone) {
    const StoredCase& c = GetParam();
    ScratchDir dir;
    const std::string path = dir.file("save.db");
    {
        // Each table gets two keys, one to damage and one that must survive beside it. The block
        // closes the store before the SQL runs.
        auto s = Store::open(path);
        s->setInt("DropUnlock", 5);
        s->setFloat("CollectedCash", 150.0f);
        s->setInt("CLevel", 10);
        s->setFloat("TotalBonusCollected", 6000.0f);
    }
    const std::string key = std::string(c.table) == "ints" ? "CLevel" : "TotalBonusCollected";
    // The value goes in without added quotes, so a case can supply any SQL literal: a number,
    // NULL, a blob or quoted text.
    sql(path, std::string("UPDATE ") + c.table + " SET value = " + c.value + " WHERE key = '" + key + "'");

    LogCapture log;
    auto s = Store::open(path);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("'" + key + "' holds " + c.logged), std::string::npos) << log.errors()[0];
    // The key must be missing under both types, not merely read as zero.
    EXPECT_FALSE(s->hasInt(key) || s->hasFloat(key));
    if (key == "CLevel") {
        EXPECT_EQ(s->getInt(key), 0);
        EXPECT_EQ(s->savedInt(key), std::nullopt);
        EXPECT_EQ(s->getFloat("TotalBonusCollected"), 6000.0f);
    } else {
        EXPECT_EQ(s->getFloat(key), 0.0f);
        EXPECT_EQ(s->savedFloat(key), std::nullopt);
        EXPECT_EQ(s->getInt("CLevel"), 10);
    }
    EXPECT_EQ(s->getInt("DropUnlock"), 5) << "the other keys are sound";
    EXPECT_EQ(s->getFloat("CollectedCash"), 150.0f);

    // Written again, the key is sound again.
    s->setInt("CLevel", 3);
    s->setFloat("TotalBonusCollected", 600.0f);
    // Closing the store makes the next one read from the file, and clearing the log drops the line
    // from the damaged opening.
    s.reset();
    log.clear();
    auto reopened = Store::open(path);
    EXPECT_TRUE(log.errors().empty());
    EXPECT_EQ(reopened->getInt("CLevel"), 3);
    EXPECT_EQ(reopened->getFloat("TotalBonusCollected"), 600.0f);
}

// The integers sit just outside 32 bits: 4294967299 is 2^32 + 3 and would read as a plausible 3 if
// cut down, and -2147483649 is one below the minimum. For floats, 9e999 overflows even a double
// and becomes infinity, while 1e300 fits a double but is far above the float maximum of about
// 3.4e38.
INSTANTIATE_TEST_SUITE_P(Store, StoredValue,
                         testing::Values(StoredCase{"IntAbove32Bits", "ints", "4294967299", "4294967299"},
                                         StoredCase{"IntBelow32Bits", "ints", "-2147483649", "-2147483649"},
                                         StoredCase{"IntAsReal", "ints", "2.5", "2.5"},
                                         StoredCase{"IntAsText", "ints", "'ten'", "the text 'ten'"},
                                         StoredCase{"IntAsBlob", "ints", "x'0a0b'", "a blob of 2 bytes"},
                                         StoredCase{"FloatInfinite", "floats", "9e999", "inf"},
                                         StoredCase{"FloatBeyondFloatRange", "floats", "1e300", "1e+300"},
                                         StoredCase{"FloatNull", "floats", "NULL", "NULL"},
                                         StoredCase{"FloatAsText", "floats", "'lots'", "the text 'lots'"}),
                         [](const testing::TestParamInfo<StoredCase>& i) { return i.param.name; });

TEST(StoreDamagedValues, AKeyThatIsNotTextIsLeftOut) {
    ScratchDir dir;
    const std::string path = dir.file("save.db");
    // The temporary store closes at the end of this statement, before the SQL touches the file.
    Store::open(path)->setInt("CLevel", 4);
    // SQLite does not convert a blob to the column's type, so the row goes in with a key that is
    // not text.
    sql(path, "INSERT INTO ints(key, value) VALUES(x'00ff', 1)");
    LogCapture log;
    auto s = Store::open(path);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("a key that is a blob of 2 bytes"), std::string::npos) << log.errors()[0];
    EXPECT_EQ(s->getInt("CLevel"), 4);
}

TEST(StoreDamagedValues, ManyDamagedValuesGiveAFewLinesAndACount) {
    ScratchDir dir;
    const std::string path = dir.file("save.db");
    Store::open(path)->setInt("CLevel", 4);
    // Adds 500 rows, k1 to k500, each with a NULL value.
    sql(path,
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
        "INSERT INTO floats(key, value) SELECT 'k' || i, NULL FROM n");
    LogCapture log;
    auto s = Store::open(path);
    // Ten values get a line of their own and one more line counts the rest: 500 - 10 = 490, so 11
    // lines at most.
    EXPECT_LE(log.errors().size(), 11u);
    EXPECT_EQ(log.count("490 more damaged values"), 1);
    EXPECT_EQ(s->getInt("CLevel"), 4);
}

// The game's own values that are not finite: they live in memory for the run, and the file
// cannot hold them as numbers, so after a restart they read as never saved.
TEST(StoreDamagedValues, ValuesThatAreNotFiniteDoNotSurviveReopening) {
    ScratchDir dir;
    const std::string path = dir.file("save.db");
    const float inf = std::numeric_limits<float>::infinity();
    {
        auto s = Store::open(path);
        s->setFloat("inf", inf);
        s->setFloat("-inf", -inf);
        s->setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        s->setFloat("fine", 50.0f);
        EXPECT_EQ(s->getFloat("inf"), inf) << "the run reads what it wrote";
        // getFloat answers from memory and savedFloat from what the file can give back, so the two
        // differ for such a value.
        EXPECT_EQ(s->savedFloat("inf"), std::nullopt) << "the file cannot hold it";
    }
    LogCapture log;
    auto s = Store::open(path);
    // One line for each of the three non-finite keys, and none for the finite one.
    EXPECT_EQ(log.errors().size(), 3u);
    for (const char* key : {"inf", "-inf", "nan"}) EXPECT_FALSE(s->hasFloat(key)) << key;
    EXPECT_EQ(s->getFloat("fine"), 50.0f);
    // Damaged values do not stop the store from saving.
    EXPECT_EQ(s->saving(), Store::Saving::Yes);
}

}  // namespace
