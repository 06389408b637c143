// The whole game, headless: `racer --headless --autoplay --levels 0-19` on a fresh save plays
// twenty races with everything between them and comes back to level 0. Each step of the run
// (a race and its panels, a hub visit) is checked against the save as the report shows it
// after that step: the level index, the money, the hub's counters, the upgrade cash, the
// unlock counter's keys, and the analytics events in order. Every figure is worked out from
// the run's own report and the rules (a race pays its bonus, a claim its product, a bill is
// 50, a building pays its upgrade cash), never restated from a run.
#include <gtest/gtest.h>

#include <algorithm>

#include "ShippedGameTest.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr float kRaceBonus = 600;  // what every finished race adds to the waiting cash
constexpr float kBill = 50;        // one bill, collected or paid

// A saved key as the game reads it: a key never written reads as 0 (1 for a character's
// upgrade level).
float value(const Json& saved, const std::string& key, float absent = 0) {
    auto it = saved.find(key);
    return it == saved.end() || it->is_null() ? absent : it->get<float>();
}

struct WholeGameTest : testing_app::ShippedGameTest {
    const testing_app::WholeGameRun& run = testing_app::wholeGameRun();
    const content::HubFile& hub = content::shippedHub();
    const Json& levels() const { return run.report["levels"]; }
    const Json& visits() const { return run.report["hub"]; }
    // The hub visit after `level`, or nullptr.
    const Json* visitAfter(int level) const {
        for (const Json& v : visits())
            if (v["after_level"] == level) return &v;
        return nullptr;
    }
    // The checks of the one test below, one behaviour each.
    void twentyRacesThenLevelZeroAgain();
    void everyStepConservesMoney();
    void hubCountersUpgradeCashAndUnlockKeysFollowEachStep();
    void analyticsEventsComeInOrder();
    // Paid into the open drop area so far (its price less what remains).
    float paidIntoOpen(const Json& saved) const {
        const float cost = value(saved, "Cost");
        return cost > 0 ? hub.drop(static_cast<int>(value(saved, "DropUnlock"))).price - cost : 0;
    }
};

void WholeGameTest::twentyRacesThenLevelZeroAgain() {
    ASSERT_EQ(levels().size(), 20u);
    for (int i = 0; i < 20; ++i) {
        const Json& l = levels()[static_cast<size_t>(i)];
        EXPECT_EQ(l["level"], i);
        EXPECT_EQ(l["finished"], true) << "level " << i;
        // "CLevel" 1, 2, ..., 19 and, after the last level, 0.
        EXPECT_EQ(l["saved"]["CLevel"], (i + 1) % 20) << "after level " << i;
    }
    std::vector<int> hubAfter;
    for (const Json& v : visits()) hubAfter.push_back(v["after_level"].get<int>());
    EXPECT_EQ(hubAfter, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
    // The game has started over: the race scene is set up for level 0 (the counter shows 1),
    // and the save says so at the end.
    EXPECT_EQ(run.endLevel, 0);
    EXPECT_EQ(run.endLevelText, "1");
    EXPECT_EQ(run.report["saved"]["CLevel"], 0);
    EXPECT_EQ(run.report["saved"], levels()[19]["saved"]);
    ASSERT_FALSE(run.events.empty());
    EXPECT_EQ(run.events.back(), "Start_Shape_Level_0");
}

// Money is conserved step by step: a race adds its bonus and a claimed multiplier its product
// to the waiting cash; a hub visit moves a bill of it to the hand for every bill collected and
// takes a bill from the hand for every bill paid, and what is paid is what the buildings cost.
void WholeGameTest::everyStepConservesMoney() {
    Json prev = Json::object();  // a fresh save
    float earned = 0, paid = 0, prices = 0;
    int claims = 0;
    for (const Json& l : levels()) {
        const int level = l["level"];
        SCOPED_TRACE("level " + std::to_string(level));
        const Json& saved = l["saved"];
        const float m = l["multiplier"];
        if (level >= 12) {
            EXPECT_GE(m, 2) << "the needle is claimed through a rewarded video";
            EXPECT_LE(m, 6);
        } else {
            EXPECT_EQ(m, 0) << "levels 0 to 11 show the unlock counter";
        }
        const float product = m > 0 ? kRaceBonus * m : 0;
        claims += m > 0 ? 1 : 0;
        EXPECT_FLOAT_EQ(value(saved, "BonusCollected"), m > 0 ? product : kRaceBonus);
        EXPECT_FLOAT_EQ(value(saved, "TotalBonusCollected"),
                        value(prev, "TotalBonusCollected") + kRaceBonus + product);
        EXPECT_FLOAT_EQ(value(saved, "CollectedCash"), value(prev, "CollectedCash"));
        earned += kRaceBonus + product;
        prev = saved;
        if (const Json* v = visitAfter(level)) {
            SCOPED_TRACE("the hub visit after it");
            const Json& after = (*v)["saved"];
            const int collected = (*v)["bills_collected"], billsPaid = (*v)["bills_paid"];
            EXPECT_GT(collected, 0) << "the race's winnings wait in the hub";
            EXPECT_FLOAT_EQ(value(after, "TotalBonusCollected"),
                            value(prev, "TotalBonusCollected") - kBill * static_cast<float>(collected));
            EXPECT_FLOAT_EQ(value(after, "CollectedCash"),
                            value(prev, "CollectedCash") + kBill * static_cast<float>(collected - billsPaid));
            float boughtPrices = 0;
            for (int k : (*v)["bought"]) boughtPrices += hub.drop(k).price;
            EXPECT_FLOAT_EQ(kBill * static_cast<float>(billsPaid),
                            boughtPrices + paidIntoOpen(after) - paidIntoOpen(prev));
            paid += kBill * static_cast<float>(billsPaid);
            prices += boughtPrices;
            prev = after;
        }
    }
    EXPECT_EQ(claims, 8) << "levels 12 to 19";
    EXPECT_EQ(run.result.ads.rewardsEarned, claims) << "every claim is a rewarded video watched";
    EXPECT_GT(run.result.ads.interstitialsShown, 0);
    // And over the whole run: all that was earned is waiting, in hand or in the buildings.
    const Json& end = run.report["saved"];
    EXPECT_FLOAT_EQ(value(end, "TotalBonusCollected") + value(end, "CollectedCash") + paid, earned);
    EXPECT_FLOAT_EQ(paid, prices + paidIntoOpen(end));
}

// The hub's counters grow as the buildings bought say, upgrade cash comes with every building
// and goes on the upgrades bought before races, and the unlock counter's keys fill and restart.
void WholeGameTest::hubCountersUpgradeCashAndUnlockKeysFollowEachStep() {
    ASSERT_EQ(run.unlockGoal.size(), 12u);
    ASSERT_EQ(run.unlockFill.size(), 12u);
    const int lastDrop = hub.dropCount() - 1;
    const int lastSociety = static_cast<int>(hub.societies.size()) - 1;
    Json prev = Json::object();
    int upgrades = 0, boughtInAll = 0;
    for (const Json& l : levels()) {
        const int level = l["level"];
        SCOPED_TRACE("level " + std::to_string(level));
        const Json& saved = l["saved"];
        // An upgrade before the race costs the character's price, which then rises by 50.
        float spent = 0;
        if (l["upgrade"].is_string()) {
            const std::string who = l["upgrade"];
            ++upgrades;
            EXPECT_EQ(value(saved, who, 1), value(prev, who, 1) + 1) << who;
            spent = value(saved, who + "Cost") - kBill;
            EXPECT_GT(spent, 0);
        }
        EXPECT_FLOAT_EQ(value(saved, "TotalUpgradeCash"), value(prev, "TotalUpgradeCash") - spent);
        EXPECT_EQ(value(saved, "DropUnlock"), value(prev, "DropUnlock"));
        EXPECT_EQ(value(saved, "SocietyUnlock"), value(prev, "SocietyUnlock"));
        // The unlock counter (levels 0 to 11) counts from where the last one stopped up to this
        // level's goal and shows about 10 above it while counting; reaching 100 starts the
        // next character from 0. The needle levels leave its keys alone.
        const float text = value(saved, "TextAmount"), fill = value(saved, "SaveAmount");
        if (level < 12) {
            const float goal = run.unlockGoal[static_cast<size_t>(level)];
            const float target = run.unlockFill[static_cast<size_t>(level)];
            if (value(prev, "TextAmount") >= goal) {
                EXPECT_EQ(text, value(prev, "TextAmount"));
            } else if (goal >= 100) {
                EXPECT_EQ(text, 0);
                EXPECT_EQ(fill, 0);
            } else {
                EXPECT_GE(text, goal + 9);
                EXPECT_LE(text, goal + 10);
                EXPECT_GT(fill, std::min(value(prev, "SaveAmount"), target));
                EXPECT_LE(fill, std::max(value(prev, "SaveAmount"), target));
            }
        } else {
            EXPECT_EQ(text, value(prev, "TextAmount"));
            EXPECT_EQ(fill, value(prev, "SaveAmount"));
        }
        prev = saved;
        if (const Json* v = visitAfter(level)) {
            SCOPED_TRACE("the hub visit after it");
            const Json& after = (*v)["saved"];
            EXPECT_EQ(after["CLevel"], saved["CLevel"]);
            const std::vector<int> bought = (*v)["bought"];
            // Bought in order, from the open drop area on.
            for (size_t i = 0; i < bought.size(); ++i)
                EXPECT_EQ(bought[i], static_cast<int>(value(prev, "DropUnlock")) + static_cast<int>(i));
            if (value(prev, "HubCompleted") > 0) {
                EXPECT_TRUE(bought.empty());
            }
            boughtInAll += static_cast<int>(bought.size());
            EXPECT_EQ(value(after, "DropUnlock"), std::min(boughtInAll, lastDrop));
            EXPECT_EQ(value(after, "HubCompleted"), boughtInAll > lastDrop ? 1 : 0);
            int societies = 0;
            for (int k : bought)
                if (hub.drop(k).last && hub.societyOf(k) < lastSociety) ++societies;
            EXPECT_EQ(value(after, "SocietyUnlock"),
                      value(prev, "SocietyUnlock") + static_cast<float>(societies));
            if (!bought.empty()) {
                EXPECT_FLOAT_EQ(value(after, "UpgradeCash"), 100);
            }
            EXPECT_FLOAT_EQ(value(after, "TotalUpgradeCash"),
                            value(prev, "TotalUpgradeCash") +
                                static_cast<float>(bought.size()) * value(after, "UpgradeCash"));
            prev = after;
        }
    }
    EXPECT_EQ(boughtInAll, hub.dropCount()) << "twenty races' winnings buy the whole town";
    EXPECT_EQ(value(prev, "SocietyUnlock"), static_cast<float>(lastSociety));
    EXPECT_GT(upgrades, 0) << "the upgrade panel comes before the races after the first hub visit";
}

// The analytics events, in order: each race's start, success and next, and in each hub visit
// the open drop area's start and every purchase's success, next and the next area's start.
void WholeGameTest::analyticsEventsComeInOrder() {
    const int lastDrop = hub.dropCount() - 1;
    std::vector<std::string> expected;
    Json prev = Json::object();
    for (const Json& l : levels()) {
        const std::string n = std::to_string(l["level"].get<int>());
        // A claim's "2X_Reward" is refused by the service (a name must start with a letter).
        for (const char* e : {"Start_Shape_Level_", "Success_Shape_Level_", "Next_Shape_Level_"})
            expected.push_back(e + n);
        prev = l["saved"];
        if (const Json* v = visitAfter(l["level"])) {
            // A completed town opens no drop area.
            if (value(prev, "HubCompleted") == 0)
                expected.push_back("Start_Cash_Level_" +
                                   std::to_string(static_cast<int>(value(prev, "DropUnlock"))));
            for (int k : (*v)["bought"]) {
                expected.push_back("Success_Cash_Level_" + std::to_string(k));
                expected.push_back("Next_Cash_Level_" + std::to_string(k));
                if (k < lastDrop) expected.push_back("Start_Cash_Level_" + std::to_string(k + 1));
            }
            prev = (*v)["saved"];
        }
    }
    expected.push_back("Start_Shape_Level_0");  // the game starts over
    EXPECT_EQ(run.events, expected);
    EXPECT_EQ(run.report["events"], Json(expected));
}

// One test, so the whole game is played once: a test runner that runs each test in a process
// of its own (ctest) would play it again for every test.
TEST_F(WholeGameTest, EveryStepOfTheWholeGameIsSavedAsTheRulesSay) {
    ASSERT_TRUE(run.result.completed) << run.result.failure;
    {
        SCOPED_TRACE("twenty races in a row, then level 0 again");
        twentyRacesThenLevelZeroAgain();
    }
    {
        SCOPED_TRACE("every step conserves money");
        everyStepConservesMoney();
    }
    {
        SCOPED_TRACE("the hub's counters, the upgrade cash and the unlock counter's keys");
        hubCountersUpgradeCashAndUnlockKeysFollowEachStep();
    }
    {
        SCOPED_TRACE("the analytics events in order");
        analyticsEventsComeInOrder();
    }
}

}  // namespace
