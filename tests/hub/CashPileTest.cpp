// The pile of bills at the generator: one bill per full 50 waiting, laid out in rows of
// eight, one bill per frame from the third frame of the hub, never refilled after a pick-up.
#include <gtest/gtest.h>

#include "hub/HubWorld.h"
#include "platform/ui/Text.h"

namespace hub_test {
namespace {

// Bills now lying in the pile. They arrive one per frame, so the result depends on how many frames
// a test has run since entering the hub.
size_t pile(HubWorld& w) {
    return w.generator().Cashlist.size();
}

TEST(CashPile, OneBillPerFullFiftyWaiting) {
    struct Case {
        float waiting;
        int bills;
        const char* label;
    };
    // The bill count rounds down while the label keeps the full amount: 630 / 50 = 12.6 gives 12
    // bills under "630", and 30 gives no bill but still shows "30".
    const Case cases[] = {
        {.waiting = 600, .bills = 12, .label = "600"},
        {.waiting = 630, .bills = 12, .label = "630"},
        {.waiting = 2000, .bills = 40, .label = "2000"},
        {.waiting = 30, .bills = 0, .label = "30"},
    };
    for (const Case& c : cases) {
        HubWorld w;
        w.save("TotalBonusCollected", c.waiting);
        w.save("CollectedCash", 125.7f);
        w.enterHub();
        EXPECT_EQ(w.generator().NewStack, c.bills) << c.waiting;
        EXPECT_EQ(w.generator().LevelCash->text, c.label);
        EXPECT_EQ(w.generator().CollectedCash->text, "125") << "whole carried cash";
        // Long enough for the largest case: the first bill needs two frames and each further one
        // needs one more, so 40 bills are down after 41 frames.
        w.runFrames(60);
        EXPECT_EQ(pile(w), static_cast<size_t>(c.bills)) << c.waiting;
        EXPECT_FALSE(w.generator().IsWorking);
    }
}

TEST(CashPile, BillsLieInRowsOfEightAndPastTheThirtySecondAtTheTemplate) {
    HubWorld w;
    w.save("TotalBonusCollected", 2000.0f);
    w.enterHub();
    w.runFrames(60);
    const Vec3 anchor = w.generator().Exitpoint->transform().position();
    const Vec3 spare = w.generator().Cashprefeb->transform().position();
    auto at = [&](int n) { return w.generator().Cashlist[static_cast<size_t>(n)]->transform().position(); };
    struct Case {
        int n;
        float dx, y, dz;
    };
    // Bills stand in stacks of two, 1/6 apart in height, with stacks 0.6 apart in x and rows 0.5
    // apart in z. Bill 11 is 8 + 3: second row (dz -0.5), second stack (dx 0.6), upper place (y
    // 1/6). Height is compared as a world position, while x and z are offsets from the exit point.
    const Case cases[] = {
        {.n = 0, .dx = 0, .y = 0, .dz = 0},      {.n = 1, .dx = 0, .y = 1.0f / 6, .dz = 0},
        {.n = 2, .dx = 0.6f, .y = 0, .dz = 0},   {.n = 7, .dx = 1.8f, .y = 1.0f / 6, .dz = 0},
        {.n = 8, .dx = 0, .y = 0, .dz = -0.5f},  {.n = 11, .dx = 0.6f, .y = 1.0f / 6, .dz = -0.5f},
        {.n = 16, .dx = 0, .y = 0, .dz = -1.0f}, {.n = 31, .dx = 1.8f, .y = 1.0f / 6, .dz = -1.5f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(at(c.n).x, anchor.x + c.dx, 1e-4f) << c.n;
        EXPECT_NEAR(at(c.n).y, c.y, 1e-4f) << c.n;
        EXPECT_NEAR(at(c.n).z, anchor.z + c.dz, 1e-4f) << c.n;
    }
    // Four rows of eight give 32 places, so bills 32 to 39 keep the template's x and z. They still
    // count as part of the pile.
    for (int n = 32; n < 40; ++n) {
        EXPECT_NEAR(at(n).x, spare.x, 1e-4f) << n;
        EXPECT_NEAR(at(n).z, spare.z, 1e-4f) << n;
    }
}

TEST(CashPile, OneBillAFrameFromTheThirdFrame) {
    HubWorld w;
    w.save("TotalBonusCollected", 600.0f);
    w.enterHub();  // the hub's start ran in this frame
    EXPECT_EQ(pile(w), 0u);
    w.runFrames(1);
    EXPECT_EQ(pile(w), 0u);
    w.runFrames(1);
    EXPECT_EQ(pile(w), 1u) << "the first bill comes two frames after the hub start";
    for (size_t n = 2; n <= 12; ++n) {
        w.runFrames(1);
        EXPECT_EQ(pile(w), n);
    }
    // Further frames must add nothing once the pile has reached its 12 bills.
    w.runFrames(5);
    EXPECT_EQ(pile(w), 12u);
}

TEST(CashPile, APickUpStopsTheRefill) {
    HubWorld w;
    w.save("TotalBonusCollected", 600.0f);
    w.enterHub();
    // The pile of 12 is complete after 13 frames, so the pick-up below happens with no bill still
    // due.
    w.runFrames(20);
    ASSERT_EQ(pile(w), 12u);
    w.generator().RemoveGeneratedLast();
    w.runFrames(20);
    EXPECT_EQ(pile(w), 11u);
    // The flag reads true after a bill was taken, and the pile stays at 11 from then on. Despite
    // its name, true goes with a pile that no longer grows.
    EXPECT_TRUE(w.generator().DoGenerating);
}

TEST(CashPile, APickUpFromAnEmptyPileChangesNothing) {
    HubWorld w;
    w.enterHub();
    // Nothing was saved as waiting, so the list is empty here. The call must return without
    // touching it and without setting the flag that a real pick-up sets.
    w.generator().RemoveGeneratedLast();
    EXPECT_FALSE(w.generator().DoGenerating);
}

}  // namespace
}  // namespace hub_test
