// Carrying and paying: bills move every 0.1 s from the waiting winnings onto the hand in the
// collect area and from the hand into the open drop area's price; a paid price buys the
// building on the next drop tick, and a paid price stays paid across visits.
#include <gtest/gtest.h>

#include <algorithm>

#include "hub/HubWorld.h"
#include "platform/core/Log.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hub_test {
namespace {

// Runs until the sensor has ticked n more times.
void runTicks(HubWorld& w, int n) {
    const int until = w.sensor().ticks() + n;
    for (int guard = 0; w.sensor().ticks() < until && guard < 100 * n; ++guard) w.runFrames(1);
}

// Puts the character in a zone and runs until the sensor reports it.
void enter(HubWorld& w, const GameObject& zone, bool dropArea) {
    w.standIn(zone);
    for (int guard = 0; guard < 30; ++guard) {
        w.runFrames(1);
        if (dropArea ? w.sensor().IsDropping : w.sensor().IsCollecting) return;
    }
    ADD_FAILURE() << "the sensor never reported the zone";
}

float fill(HubWorld& w, int k) {
    return w.area(k).ProgressImage->fillAmount;
}

TEST(CashCarrying, TwelveCollectTicksMoveSixHundred) {
    HubWorld w;
    w.save("TotalBonusCollected", 600.0f);
    w.enterHub();
    w.runSeconds(0.5);  // the pile is full before the character gets there
    ASSERT_EQ(w.generator().Cashlist.size(), 12u);
    enter(w, w.collectArea(), false);
    const int before = w.hands().billsCollected();
    runTicks(w, 12);
    EXPECT_EQ(w.hands().billsCollected() - before, 12);
    EXPECT_FLOAT_EQ(w.savedFloat("TotalBonusCollected"), 0);
    EXPECT_FLOAT_EQ(w.savedFloat("CollectedCash"), 600);
    EXPECT_EQ(w.hands().HandCashList.size(), 12u);
    EXPECT_TRUE(w.generator().Cashlist.empty());
    EXPECT_EQ(w.generator().LevelCash->text, "0");
    EXPECT_EQ(w.generator().CollectedCash->text, "600");
    runTicks(w, 5);
    EXPECT_FLOAT_EQ(w.savedFloat("CollectedCash"), 600) << "nothing more waits";
}

TEST(CashCarrying, TheHandStackGrowsBillByBillAboveTheHandPoint) {
    HubWorld w;
    w.save("CollectedCash", 150.0f);  // one bill per 50 (a part bill is a damaged save: SavedCashTest)
    w.enterHub();
    ASSERT_EQ(w.hands().HandCashList.size(), 3u);
    const Vec3 hand = w.hands().CollectPoint->transform().position();
    for (size_t n = 0; n < 3; ++n) {
        const Vec3 p = w.hands().HandCashList[n]->transform().position();
        EXPECT_NEAR(p.x, hand.x, 1e-4f);
        EXPECT_NEAR(p.y, static_cast<float>(n) / 6 + 0.9f, 1e-4f);
        EXPECT_NEAR(p.z, hand.z, 1e-4f);
        EXPECT_EQ(w.hands().HandCashList[n]->parent(), w.hands().CollectPoint.get());
    }
}

TEST(CashCarrying, AQuarterThousandBuildingIsPaidInFiveTicksAndBoughtOnTheSixth) {
    HubWorld w;
    ASSERT_FLOAT_EQ(w.hub.drop(0).price, 250);
    w.save("CollectedCash", 300.0f);
    w.enterHub();
    enter(w, w.area(0).gameObject(), true);
    const float fills[] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    const char* labels[] = {"200", "150", "100", "50", "0"};
    for (int t = 0; t < 5; ++t) {
        runTicks(w, 1);
        EXPECT_NEAR(fill(w, 0), fills[t], 1e-5f) << t;
        EXPECT_EQ(w.area(0).CostText->text, labels[t]) << t;
        EXPECT_NEAR(w.savedFloat("Progress"), fills[t], 1e-5f);
        EXPECT_FLOAT_EQ(w.savedFloat("Cost"), 250 - 50.0f * static_cast<float>(t + 1));
        EXPECT_FALSE(w.building(0).activeSelf()) << "not bought before the sixth tick";
    }
    runTicks(w, 1);
    EXPECT_TRUE(w.building(0).activeSelf());
    EXPECT_FALSE(w.area(0).gameObject().activeSelf());
    EXPECT_EQ(w.hands().HandCashList.size(), 1u);
    EXPECT_FLOAT_EQ(w.savedFloat("CollectedCash"), 50);
    EXPECT_EQ(w.savedInt("DropUnlock"), 1);
    EXPECT_FLOAT_EQ(w.savedFloat("Cost"), 0);
    EXPECT_FLOAT_EQ(w.savedFloat("Progress"), 0);
    EXPECT_FLOAT_EQ(w.savedFloat("UpgradeCash"), 100);
    EXPECT_FLOAT_EQ(w.savedFloat("TotalUpgradeCash"), 100);
    EXPECT_EQ(w.manager().WorkshopCash->text, "100");
    EXPECT_EQ(w.device->vibrations, 1);
    EXPECT_EQ(w.manager().boughtThisVisit(), std::vector<int>{0});
}

// The service refusing the purchase's events costs the player nothing: every saving step of
// the purchase runs, and each refusal is one error line.
TEST(CashCarrying, RefusedPurchaseEventsLoseNoSavedState) {
    HubWorld w;
    platform::AnalyticsSdk& sdk = platform::AnalyticsSdk::of(w.world);
    for (const char* name : {"Success_Cash_Level_0", "Next_Cash_Level_0", "Start_Cash_Level_1"})
        sdk.refuse(name);
    w.save("CollectedCash", 250.0f);
    w.enterHub();
    platform::LogCapture log;
    enter(w, w.area(0).gameObject(), true);
    runTicks(w, 6);
    w.runFrames(2);
    EXPECT_TRUE(w.building(0).activeSelf());
    EXPECT_EQ(w.savedInt("DropUnlock"), 1);
    EXPECT_FLOAT_EQ(w.savedFloat("Cost"), 0);
    EXPECT_FLOAT_EQ(w.savedFloat("Progress"), 0);
    EXPECT_FLOAT_EQ(w.savedFloat("TotalUpgradeCash"), 100);
    EXPECT_TRUE(w.area(1).enabled()) << "the next area opened";
    EXPECT_EQ(w.eventCount("Success_Cash_Level_0") + w.eventCount("Next_Cash_Level_0"), 0);
    EXPECT_EQ(log.count(" not logged: the SDK refused the event"), 3);
    EXPECT_EQ(log.errors().size(), 3u);
}

TEST(CashCarrying, APurchaseLogsItsEventsInOrderAndOpensTheNextArea) {
    HubWorld w;
    w.save("CollectedCash", 250.0f);
    w.enterHub();
    enter(w, w.area(0).gameObject(), true);
    runTicks(w, 6);
    w.runFrames(2);
    const auto events = w.events();
    auto at = [&](const char* e) { return std::find(events.begin(), events.end(), e) - events.begin(); };
    ASSERT_LT(at("Start_Cash_Level_1"), static_cast<long>(events.size()));
    EXPECT_LT(at("Start_Cash_Level_0"), at("Success_Cash_Level_0"));
    EXPECT_EQ(at("Success_Cash_Level_0") + 1, at("Next_Cash_Level_0"));
    EXPECT_LT(at("Next_Cash_Level_0"), at("Start_Cash_Level_1"));
    EXPECT_TRUE(w.area(1).enabled());
    EXPECT_FALSE(w.lock(1).activeSelf());
    // The purchase effect shows and hides itself two seconds later.
    GameObject& effect = *w.area(0).Particle;
    EXPECT_TRUE(effect.activeSelf());
    w.runSeconds(2.1);
    EXPECT_FALSE(effect.activeSelf());
}

TEST(CashCarrying, StandingInBothZonesMovesABillInAndABillOutEachTick) {
    HubWorld w;
    w.hub.collectArea.center = w.hub.drop(0).area;  // the collect area over drop area 0
    w.save("TotalBonusCollected", 600.0f);
    w.enterHub();
    enter(w, w.area(0).gameObject(), true);
    enter(w, w.collectArea(), false);
    const int collected = w.hands().billsCollected(), paid = w.hands().billsPaid();
    runTicks(w, 3);
    EXPECT_EQ(w.hands().billsCollected() - collected, 3);
    EXPECT_EQ(w.hands().billsPaid() - paid, 3);
    EXPECT_FLOAT_EQ(
        w.savedFloat("TotalBonusCollected") + w.savedFloat("CollectedCash") + (250 - w.area(0).Cost), 600)
        << "every bill moves 50, none is made or lost";
}

// A half-paid area restored after a restart: the fill is measured against the building's own
// price, so it goes on from where it was.
TEST(CashCarrying, AHalfPaidAreaGoesOnFromItsSavedFill) {
    HubWorld w;
    w.hub.societies[0].drops[0].price = 500;
    w.save("Cost", 200.0f);
    w.save("Progress", 0.6f);
    w.save("CollectedCash", 100.0f);
    w.enterHub();
    w.runFrames(1);
    EXPECT_NEAR(fill(w, 0), 0.6f, 1e-6f);
    EXPECT_EQ(w.area(0).CostText->text, "200");
    enter(w, w.area(0).gameObject(), true);
    runTicks(w, 1);
    EXPECT_FLOAT_EQ(w.area(0).Cost, 150);
    EXPECT_NEAR(fill(w, 0), 0.7f, 1e-6f);
    EXPECT_NEAR(w.savedFloat("Progress"), 0.7f, 1e-6f);
}

// Leaving the area between the payment that brings the price to 0 and the purchase tick: the
// price stays paid, and the next visit buys on its first drop tick, with or without bills.
TEST(CashCarrying, APaidPriceStaysPaidAfterLeavingBeforeThePurchase) {
    for (float hand : {0.0f, 100.0f}) {
        HubWorld w;
        w.save("CollectedCash", 250.0f);
        w.enterHub();
        enter(w, w.area(0).gameObject(), true);
        runTicks(w, 5);
        ASSERT_FLOAT_EQ(w.savedFloat("Cost"), 0);
        ASSERT_FLOAT_EQ(w.savedFloat("Progress"), 1);
        w.standAside();  // out before the purchase tick
        w.runSeconds(0.5);
        ASSERT_EQ(w.savedInt("DropUnlock"), 0);
        ASSERT_FALSE(w.building(0).activeSelf());

        w.gm().OnPressRun();
        w.runFrames(1);
        w.save("CollectedCash", hand);
        w.enterHub();
        w.runFrames(1);
        EXPECT_NEAR(fill(w, 0), 1.0f, 1e-6f) << hand;
        EXPECT_EQ(w.area(0).CostText->text, "0") << hand;
        enter(w, w.area(0).gameObject(), true);
        runTicks(w, 1);
        EXPECT_TRUE(w.building(0).activeSelf()) << hand;
        EXPECT_EQ(w.savedInt("DropUnlock"), 1) << hand;
        EXPECT_FLOAT_EQ(w.savedFloat("CollectedCash"), hand) << "nothing is paid a second time";
        EXPECT_EQ(w.hands().billsPaid(), 0) << hand;
    }
}

TEST(CashCarrying, AnEmptyHandMakesNoPayment) {
    HubWorld w;
    w.enterHub();
    enter(w, w.area(0).gameObject(), true);
    runTicks(w, 5);
    EXPECT_FLOAT_EQ(w.area(0).Cost, 250);
    EXPECT_FLOAT_EQ(fill(w, 0), 0);
    EXPECT_EQ(w.savedInt("DropUnlock"), 0);
}

}  // namespace
}  // namespace hub_test
