// A purchase's saving steps reach the save file together: while the purchase runs (its events
// are logged between the steps) nothing of it is on disk yet, and once it is done all of it is.
#include <gtest/gtest.h>

#include "hub/HubWorld.h"
#include "platform/core/Log.h"
#include "platform/store/StoreTestSupport.h"

namespace hub_test {
namespace {

TEST(PurchaseSaving, ThePurchaseCommitsAllItsKeysAtOnce) {
    storetest::ScratchDir dir;  // removed however the test ends
    {
        HubWorld w;
        w.savedState.use(platform::Store::open(dir.file("save.db")));
        w.save("CollectedCash", 250.0f);
        w.enterHub();
        // The analytics events of the purchase are logged between its saving steps.
        bool sawEvent = false, pendingDuringPurchase = false;
        const int sink = platform::Log::addSink([&](platform::LogKind, std::string_view line) {
            if (line == "fb_Success_Cash_Level_0") {
                sawEvent = true;
                pendingDuringPurchase = w.savedState.store().pending();
            }
        });
        w.standIn(w.area(0).gameObject());
        for (int f = 0; f < 120 && !w.building(0).activeSelf(); ++f) w.runFrames(1);
        platform::Log::removeSink(sink);
        ASSERT_TRUE(w.building(0).activeSelf());
        EXPECT_TRUE(sawEvent);
        EXPECT_TRUE(pendingDuringPurchase) << "a saving step reached the file before the purchase ended";
        EXPECT_FALSE(w.savedState.store().pending()) << "the purchase is on disk once it is done";
        EXPECT_EQ(w.savedInt("DropUnlock"), 1);
    }
    // Reopened, the file holds the whole purchase.
    auto reopened = platform::Store::open(dir.file("save.db"));
    EXPECT_EQ(reopened->getInt("DropUnlock"), 1);
    EXPECT_FLOAT_EQ(reopened->getFloat("TotalUpgradeCash"), 100);
    EXPECT_FLOAT_EQ(reopened->getFloat("UpgradeCash"), 100);
    EXPECT_FLOAT_EQ(reopened->getFloat("Cost"), 0);
    EXPECT_FLOAT_EQ(reopened->getFloat("Progress"), 0);
    EXPECT_FLOAT_EQ(reopened->getFloat("CollectedCash"), 0);
}

}  // namespace
}  // namespace hub_test
