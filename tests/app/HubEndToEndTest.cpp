// The hub played end to end by the autopilot, through the joystick and the run button only.
#include <gtest/gtest.h>

#include "ShippedGameTest.h"

#include "app/AutoplayRun.h"
#include "app/Report.h"
#include "content/HubData.h"
#include "platform/core/Log.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/store/PlayerPrefs.h"
#include "scenes/GamePlayScene.h"

namespace {

using platform::PlayerPrefs;

struct HubEndToEnd : testing_app::ShippedGameTest {
    const content::HubFile& hub = content::shippedHub();
    app::AutoplayResult play(int first, int last) {
        platform::World world;
        scenes::GamePlayScene::registerWith(world, courses, hub);
        app::AutoplayPlan plan;
        plan.firstLevel = first;
        plan.lastLevel = last;
        return app::runAutoplay(world, courses, hub, plan);
    }
};

TEST_F(HubEndToEnd, AfterLevelTwoTheSixHundredWaitingBuyTheFirstBuilding) {
    app::AutoplayResult r = play(2, 2);
    ASSERT_TRUE(r.completed) << r.failure;
    ASSERT_EQ(r.hub.size(), 1u);
    EXPECT_EQ(r.hub[0].afterLevel, 2);
    EXPECT_EQ(r.hub[0].billsCollected, 12);
    EXPECT_EQ(r.hub[0].billsPaid, 5);
    EXPECT_EQ(r.hub[0].bought, std::vector<int>{0});
    EXPECT_EQ(PlayerPrefs::GetInt("DropUnlock"), 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("CollectedCash"), 350);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("TotalBonusCollected"), 0);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("TotalUpgradeCash"), 100);
    EXPECT_EQ(PlayerPrefs::GetInt("CLevel"), 3);
}

// Levels 2 to 6, each followed by a hub visit: every bill moves 50 from the waiting winnings
// to the hand and every payment 50 from the hand into a building, so the money is all there.
TEST_F(HubEndToEnd, FiveLevelsWithTheirHubVisitsConserveMoney) {
    app::AutoplayResult r = play(2, 6);
    ASSERT_TRUE(r.completed) << r.failure;
    ASSERT_EQ(r.hub.size(), 5u);
    int collected = 0, paid = 0;
    float boughtPrices = 0;
    int bought = 0;
    for (size_t v = 0; v < r.hub.size(); ++v) {
        EXPECT_EQ(r.hub[v].afterLevel, 2 + static_cast<int>(v));
        collected += r.hub[v].billsCollected;
        paid += r.hub[v].billsPaid;
        for (int k : r.hub[v].bought) {
            EXPECT_EQ(k, bought++) << "buildings are bought in order";
            boughtPrices += hub.drop(k).price;
        }
    }
    const float earned = 5 * 600;
    EXPECT_EQ(collected * 50, 3000) << "all the winnings were picked up";
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("TotalBonusCollected"),
                    earned - 50.0f * static_cast<float>(collected));
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("CollectedCash"), 50.0f * static_cast<float>(collected - paid));
    // What was paid went into the bought buildings and the open area's remaining price.
    const int open = PlayerPrefs::GetInt("DropUnlock");
    const float savedCost = PlayerPrefs::GetFloat("Cost");
    const float paidIntoOpen = savedCost > 0 ? hub.drop(open).price - savedCost : 0;
    EXPECT_FLOAT_EQ(50.0f * static_cast<float>(paid), boughtPrices + paidIntoOpen);
    EXPECT_EQ(open, bought);
    EXPECT_GE(bought, 4) << "a building every one or two visits";
    // 100 upgrade cash a building; the autopilot spends some of it on character upgrades.
    EXPECT_LE(PlayerPrefs::GetFloat("TotalUpgradeCash"), 100.0f * static_cast<float>(bought));
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("UpgradeCash"), 100);

    // The report's saved block lists every key the game saved, the hub's among them.
    nlohmann::json saved = nlohmann::json::parse(app::reportJson(r, {}))["saved"];
    for (const char* key : {"CLevel", "BonusCollected", "TotalBonusCollected", "CollectedCash", "Cost",
                            "Progress", "UpgradeCash", "TotalUpgradeCash", "DropUnlock"})
        EXPECT_TRUE(saved.contains(key)) << key << " in " << saved.dump();
    EXPECT_EQ(saved["DropUnlock"], open);
    EXPECT_EQ(saved["CollectedCash"], PlayerPrefs::GetFloat("CollectedCash"));
    if (bought >= 5) {
        EXPECT_EQ(saved["SocietyUnlock"], 1) << "the first society's last building was bought";
    }
    for (const auto& [key, value] : saved.items()) {
        if (key == "ConsentAd") continue;  // listed always
        EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key << " is listed but was never saved";
    }
}

}  // namespace
