// The hub's saved cash amounts as it uses them: whole bills of 50 from 0 to kMaxCash, a
// damaged or edited value logged once and replaced by the nearest such amount, and stacks
// drawn bill by bill only up to kMaxBillsDrawn.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "game/SavedKeys.h"
#include "hub/HubCounters.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/Store.h"
#include "support/FreshSave.h"

namespace {

using hub::HubCounters;
using platform::PlayerPrefs;

struct SavedCashTest : ::testing::Test {
    testing_support::FreshSave save;
};

TEST_F(SavedCashTest, WholeBillsAreUsedAsTheyAreAndAnythingElseIsTheNearestWholeAmountWithALine) {
    struct Case {
        float saved;
        float used;
        bool line;
    };
    // Part bills are dropped, not rounded up: 612.5 is 12.25 bills and gives 600, and 25 is half a
    // bill and gives 0. Below the range the nearest amount is 0, above it kMaxCash. 1e38 is also
    // far beyond any integer type, so the bound has to apply before a conversion to one.
    const Case cases[] = {
        {.saved = 0, .used = 0, .line = false},
        {.saved = 600, .used = 600, .line = false},
        {.saved = hub::kMaxCash, .used = hub::kMaxCash, .line = false},
        {.saved = 612.5f, .used = 600, .line = true},
        {.saved = 25, .used = 0, .line = true},
        {.saved = -50, .used = 0, .line = true},
        {.saved = 1e38f, .used = hub::kMaxCash, .line = true},
        {.saved = 4e7f, .used = hub::kMaxCash, .line = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.saved));
        PlayerPrefs::SetFloat(game::keys::kCollectedCash, c.saved);
        platform::LogCapture log;
        EXPECT_EQ(HubCounters::cash(game::keys::kCollectedCash, 50), c.used);
        // The second read must give the same amount without a second line, which the count below
        // checks.
        EXPECT_EQ(HubCounters::cash(game::keys::kCollectedCash, 50), c.used);
        EXPECT_EQ(log.errors().size(), c.line ? 1u : 0u) << "one line per damaged value, not per read";
        EXPECT_EQ(PlayerPrefs::GetFloat(game::keys::kCollectedCash), c.saved) << "the save is left as it is";
    }
}

// Unlike the amounts above, a part bill counts upwards here: 75 is 1.5 bills and draws 2, so a
// small remainder still shows. NaN needs its own care because every ordered comparison with it is
// false, so a plain "not above zero" test written as <= 0 would let it through. 1e38 / 50 does not
// fit an int and must meet the bound first.
TEST_F(SavedCashTest, StacksDrawAPartBillAsOneAndNoMoreThanTheBound) {
    EXPECT_EQ(HubCounters::billsDrawn(0, 50), 0);
    EXPECT_EQ(HubCounters::billsDrawn(-50, 50), 0);
    EXPECT_EQ(HubCounters::billsDrawn(std::numeric_limits<float>::quiet_NaN(), 50), 0);
    EXPECT_EQ(HubCounters::billsDrawn(50, 50), 1);
    EXPECT_EQ(HubCounters::billsDrawn(75, 50), 2);
    EXPECT_EQ(HubCounters::billsDrawn(1550, 50), 31);
    EXPECT_EQ(HubCounters::billsDrawn(hub::kMaxBillsDrawn * 50.0f, 50), hub::kMaxBillsDrawn);
    EXPECT_EQ(HubCounters::billsDrawn(1e38f, 50), hub::kMaxBillsDrawn);
}

}  // namespace
