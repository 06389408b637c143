// Values, namespaces, reopening, transaction scopes and the PlayerPrefs facade.
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/Store.h"
#include "platform/store/StoreTestSupport.h"

using platform::LogCapture;
using platform::PlayerPrefs;
using platform::Store;
using storetest::ScratchDir;

namespace {

// Compares the stored pattern instead of the value, which is stricter than ==: 0.0f and -0.0f are
// equal under == but differ here. A value that lost its last bit on the way through the file would
// be caught too.
bool sameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// The same value rules hold for a file store and a memory store.
class StoreKinds : public testing::TestWithParam<bool> {
  protected:
    // The parameter picks the store: true opens a file in the scratch folder, false makes one in
    // memory. Calling it twice in a test with a file would open the same path again.
    std::unique_ptr<Store> make() {
        return GetParam() ? Store::open(dir_.file("save.db")) : Store::inMemory();
    }
    // As a member of the fixture it outlives the store held in the test's body, so the folder is
    // removed only after the store has closed its file.
    ScratchDir dir_;
};

TEST_P(StoreKinds, UnwrittenKeysReadAsDefaultAndIntAndFloatKeysAreApart) {
    auto s = make();
    EXPECT_EQ(s->getInt("CLevel"), 0);
    EXPECT_EQ(s->getFloat("TotalBonusCollected"), 0.0f);
    EXPECT_EQ(s->getInt("Hero", 1), 1);  // a character picture's level defaults to 1
    EXPECT_EQ(s->getFloat("Cost", 2.5f), 2.5f);
    EXPECT_FALSE(s->hasInt("CLevel"));
    EXPECT_FALSE(s->hasFloat("CLevel"));

    s->setInt("X", 3);
    EXPECT_TRUE(s->hasInt("X"));
    EXPECT_FALSE(s->hasFloat("X"));
    // The int 3 under the same name must not show through, so the caller's default of 9.0 comes
    // back.
    EXPECT_EQ(s->getFloat("X", 9.0f), 9.0f);

    // The float is written between two writes of the int, so each would be seen to spoil the other
    // if both kinds shared one entry.
    s->setFloat("X", 0.5f);
    s->setInt("X", 4);
    EXPECT_EQ(s->getInt("X"), 4);
    EXPECT_EQ(s->getFloat("X"), 0.5f);
    EXPECT_EQ(s->getInt("x"), 0) << "keys are case-sensitive";
}

INSTANTIATE_TEST_SUITE_P(Store, StoreKinds, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "File" : "Memory"; });

// One key with its value. `isFloat` chooses which of `i` and `f` counts; the other is just a
// filler 0.
struct SavedValue {
    std::string key;
    bool isFloat;
    int i;
    float f;
};

TEST(StoreFile, EveryValueSurvivesReopening) {
    // Values that are not finite do not survive (see StoreDamagedValuesTest).
    const std::vector<SavedValue> values = {
        {"CLevel", false, 19, 0},
        {"DropUnlock", false, 14, 0},
        {"min", false, INT_MIN, 0},
        {"max", false, INT_MAX, 0},
        {"", false, 42, 0},  // the empty key is a key like any other
        {"it's \"quoted\"; DROP TABLE ints;--", false, 7, 0},
        {"Héros-ünïcode", false, -20, 0},
        {"TotalBonusCollected", true, 0, 3600.0f},
        {"SaveAmount", true, 0, 0.1f},
        {"tiny", true, 0, std::numeric_limits<float>::denorm_min()},
        {"huge", true, 0, -std::numeric_limits<float>::max()},
        {"CLevel", true, 0, 1.5f},  // a float key with an int key's name
    };
    ScratchDir dir;
    {
        auto s = Store::open(dir.file("save.db"));
        for (auto& v : values) {
            // Overwritten once, so the last write is what must come back.
            if (v.isFloat) {
                s->setFloat(v.key, 123.0f);
                s->setFloat(v.key, v.f);
            } else {
                s->setInt(v.key, 123);
                s->setInt(v.key, v.i);
            }
        }
    }
    // Capturing starts after the first store has closed, so the check at the end covers reopening
    // and reading.
    LogCapture log;
    auto s = Store::open(dir.file("save.db"));
    for (auto& v : values) {
        // All values are checked in one loop, so the key is attached to each failure message to
        // tell which one went wrong.
        SCOPED_TRACE("key '" + v.key + "'");
        if (v.isFloat) {
            ASSERT_TRUE(s->hasFloat(v.key));
            EXPECT_TRUE(sameBits(s->getFloat(v.key), v.f)) << s->getFloat(v.key) << " != " << v.f;
        } else {
            ASSERT_TRUE(s->hasInt(v.key));
            EXPECT_EQ(s->getInt(v.key), v.i);
        }
    }
    EXPECT_TRUE(log.errors().empty());
}

// The ways a purchase can end. Only Commit lets both scopes run out normally and keep the changes;
// each other value stops the purchase at a different point.
enum class ScopeEnd { Commit, AbortInner, AbortOuter, AbortThenWrite, Exception };

struct ScopeCase {
    const char* name;
    ScopeEnd end;
    bool committed;
};

void PrintTo(const ScopeCase& c, std::ostream* os) {
    *os << c.name;
}

class TransactionEnds : public testing::TestWithParam<ScopeCase> {};

// One building purchase: several keys that must change together or not at all.
TEST_P(TransactionEnds, CommitsAllOrLeavesNothing) {
    const ScopeCase& c = GetParam();
    ScratchDir dir;
    const std::string path = dir.file("save.db");
    auto s = Store::open(path);
    // These values are written before the purchase, outside any scope, so they are what an aborted
    // purchase must bring back: 5 and 100.
    s->setInt("DropUnlock", 5);
    s->setFloat("TotalUpgradeCash", 100.0f);

    auto purchase = [&] {
        Store::Transaction outer(*s);
        s->setInt("DropUnlock", 6);
        {
            Store::Transaction inner(*s);
            s->setFloat("UpgradeCash", 100.0f);
            s->setFloat("TotalUpgradeCash", 200.0f);
            // The inner scope has no life of its own: aborting it also undoes "DropUnlock", which
            // was set in the outer scope before the inner one began.
            if (c.end == ScopeEnd::AbortInner) inner.abort();
        }
        if (c.end == ScopeEnd::AbortOuter) outer.abort();
        if (c.end == ScopeEnd::AbortThenWrite) {
            outer.abort();
            // A write made after the abort but still inside the scope must vanish as well, which
            // is why `check` expects no "SocietyUnlock" in any case.
            s->setInt("SocietyUnlock", 1);
        }
        // By now the inner scope has ended normally. The exception leaves through the outer one,
        // whose destructor has to undo the work of both.
        if (c.end == ScopeEnd::Exception) throw std::runtime_error("purchase failed");
    };
    if (c.end == ScopeEnd::Exception)
        EXPECT_THROW(purchase(), std::runtime_error);
    else
        purchase();

    auto check = [&](Store& st, const char* where) {
        SCOPED_TRACE(where);
        EXPECT_EQ(st.getInt("DropUnlock"), c.committed ? 6 : 5);
        EXPECT_EQ(st.getFloat("TotalUpgradeCash"), c.committed ? 200.0f : 100.0f);
        // This key did not exist before the purchase, so an abort has to remove it again.
        // Resetting it to 0 would not be enough.
        EXPECT_EQ(st.hasFloat("UpgradeCash"), c.committed);
        EXPECT_FALSE(st.hasInt("SocietyUnlock"));
    };
    check(*s, "in memory");
    EXPECT_FALSE(s->pending());
    s.reset();
    auto reopened = Store::open(path);
    check(*reopened, "after reopening");
}

INSTANTIATE_TEST_SUITE_P(Store, TransactionEnds,
                         testing::Values(ScopeCase{"Commit", ScopeEnd::Commit, true},
                                         ScopeCase{"AbortInner", ScopeEnd::AbortInner, false},
                                         ScopeCase{"AbortOuter", ScopeEnd::AbortOuter, false},
                                         ScopeCase{"AbortThenWrite", ScopeEnd::AbortThenWrite, false},
                                         ScopeCase{"Exception", ScopeEnd::Exception, false}),
                         [](const testing::TestParamInfo<ScopeCase>& i) { return i.param.name; });

TEST(StoreMemory, ListsItsKeysSortedIntsAndFloatsApart) {
    auto store = Store::inMemory();
    EXPECT_TRUE(store->intKeys().empty());
    store->setInt("DropUnlock", 3);
    store->setFloat("TotalUpgradeCash", 300);
    store->setInt("CLevel", 4);
    store->setFloat("CollectedCash", 50);
    store->setFloat("CLevel", 1);  // a float of the same name is a key of its own
    // "DropUnlock" was written first, so the expected order comes from sorting and not from the
    // order of the writes.
    EXPECT_EQ(store->intKeys(), (std::vector<std::string>{"CLevel", "DropUnlock"}));
    EXPECT_EQ(store->floatKeys(), (std::vector<std::string>{"CLevel", "CollectedCash", "TotalUpgradeCash"}));
}

// Undoing must go back to the value from before the scope, not to the last one overwritten:
// "CLevel" goes 3, 4, 5 and returns to 3, not 4. "Reward" had no value before, so it must be gone
// afterwards.
TEST(StoreMemory, AbortedScopeRestoresValuesWrittenSeveralTimes) {
    auto s = Store::inMemory();
    s->setInt("CLevel", 3);
    {
        Store::Transaction tx(*s);
        s->setInt("CLevel", 4);
        s->setInt("CLevel", 5);
        s->setInt("Reward", 2);
        s->setInt("Reward", 3);
        tx.abort();
    }
    EXPECT_EQ(s->getInt("CLevel"), 3);
    EXPECT_FALSE(s->hasInt("Reward"));
}

class PlayerPrefsTest : public testing::Test {
  protected:
    // Runs even when a test body ends early, so the next test does not find a store installed
    // whose owner is already destroyed.
    void TearDown() override { PlayerPrefs::install(nullptr); }
};

TEST_F(PlayerPrefsTest, CallsGoToTheInstalledStoreElseToTheProcessStore) {
    PlayerPrefs::install(nullptr);
    // With nothing installed this goes to the process-wide store. The value serves as a marker to
    // tell that store from the one installed below.
    PlayerPrefs::SetInt("PrefsProbe", 11);
    EXPECT_EQ(PlayerPrefs::GetInt("PrefsProbe"), 11);

    ScratchDir dir;
    auto file = Store::open(dir.file("save.db"));
    PlayerPrefs::install(file.get());
    EXPECT_FALSE(PlayerPrefs::HasKey("PrefsProbe")) << "the installed store starts empty";
    EXPECT_EQ(PlayerPrefs::GetInt("Hero", 1), 1);
    PlayerPrefs::SetInt("CLevel", 2);
    PlayerPrefs::SetFloat("BonusCollected", 600.0f);
    EXPECT_TRUE(PlayerPrefs::HasKey("CLevel"));
    EXPECT_TRUE(PlayerPrefs::HasKey("BonusCollected")) << "HasKey sees float keys too";
    EXPECT_FALSE(PlayerPrefs::HasKey("Reward"));
    // Reads the store directly, past the facade, to prove that the calls above really reached the
    // installed store.
    EXPECT_EQ(file->getInt("CLevel"), 2);
    EXPECT_EQ(file->getFloat("BonusCollected"), 600.0f);

    PlayerPrefs::install(nullptr);
    // The marker is still there and "CLevel" is not, so swapping stores neither cleared the
    // process store nor copied values into it.
    EXPECT_EQ(PlayerPrefs::GetInt("PrefsProbe"), 11);
    EXPECT_FALSE(PlayerPrefs::HasKey("CLevel"));
}

}  // namespace
