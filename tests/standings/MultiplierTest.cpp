// The bonus multiplier on the real race scene: the needle swings over the dial's zones, the
// claim multiplies the bonus by the zone it stands on, counts up and moves on one second
// after the count-up; the decline moves on without it.
#include <gtest/gtest.h>

#include "game/SavedKeys.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "scenes/StandingsUi.h"
#include "standings/StandingsScene.h"

namespace {

using platform::PlayerPrefs;
using standings::NeddleTrigger;
using standings_test::StandingsWorld;

float cash() {
    return PlayerPrefs::GetFloat(game::keys::kTotalBonusCollected);
}

// Level 12 finished: the race bonus is in, the multiplier panel is open and its first frame ran.
void openPanel(StandingsWorld& w) {
    w.load(12);
    w.gm().levelCompleted();
    w.gm().ShowMultiplierPanel();
    w.world.runFrames(1);
}

void press(StandingsWorld& w, const std::string& button) {
    w.world.system<platform::UiSystem>().queuePress(*w.object(button).GetComponent<platform::Button>());
    w.world.runFrames(1);
}

TEST(Multiplier, TheNeedleSwingsThroughEveryZoneAndThePreviewFollows) {
    StandingsWorld w;
    openPanel(w);
    NeddleTrigger& n = w.needle();
    EXPECT_EQ(NeddleTrigger::Instance.get(), &n);
    EXPECT_EQ(n.Bonus, 600);
    std::vector<float> seen;
    w.runUntil(
        [&] {
            if (seen.empty() || seen.back() != n.Multiplier) seen.push_back(n.Multiplier);
            return false;
        },
        scenes::StandingsUi::kSwingPeriod / 2);
    // Left to right over the dial, as it is laid out.
    EXPECT_EQ(seen, (std::vector<float>{0, 2, 4, 6, 5, 3}));
    EXPECT_EQ(n.Calculate, 1800);
    EXPECT_EQ(w.object("MultiplierText").GetComponent<platform::Text>()->text, "1800");
}

TEST(Multiplier, ClaimedOnFourTimesGivesTwentyFourHundredCountsUpAndMovesOnASecondLater) {
    StandingsWorld w;
    openPanel(w);
    NeddleTrigger& n = w.needle();
    ASSERT_TRUE(w.runUntil([&] { return n.Multiplier == 4; }));
    const float before = cash();
    ASSERT_EQ(before, 600);
    platform::LogCapture log;
    press(w, "ClaimButton");  // the reward comes with the rewarded video
    w.watchVideo();
    const double claimed = w.world.time().time;
    EXPECT_TRUE(n.rewardTaken());
    EXPECT_EQ(PlayerPrefs::GetFloat(game::keys::kBonusCollected), 2400);
    EXPECT_EQ(cash(), before + 2400);
    EXPECT_FALSE(w.object("Buttons").activeSelf());
    // "2X_Reward" is sent and refused by the service (a name must start with a letter): one
    // error line, and the claim above is saved in full.
    EXPECT_EQ(log.count("analytics: event 2X_Reward not logged"), 1);
    EXPECT_EQ(log.errors().size(), 1u);

    // The needle stands still where it was claimed.
    const float angle = w.object("Needle").transform().localEulerAngles().z;
    auto& display = *w.object("DisplayReward").GetComponent<platform::Text>();
    std::vector<int> counts;
    ASSERT_TRUE(w.runUntil([&] {
        if (n.CoinChecker) counts.push_back(std::stoi(display.text));
        return !n.CoinChecker;
    }));
    const double countedUp = w.world.time().time;
    EXPECT_EQ(w.object("Needle").transform().localEulerAngles().z, angle);
    EXPECT_TRUE(w.object("RewardImage").activeSelf());
    ASSERT_GT(counts.size(), 50u);
    EXPECT_EQ(counts.front(), 20);
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
    EXPECT_GE(counts.back(), 115);
    EXPECT_EQ(display.text, "2400");
    EXPECT_NEAR(countedUp - claimed, 1.0, 0.05) << "about a second of count-up";

    // One second after the count-up the panel hides and the game moves on (to the hub).
    ASSERT_EQ(w.level(), 12);
    ASSERT_TRUE(w.runUntil([&] { return w.level() == 13; }, 2));
    EXPECT_NEAR(w.world.time().time - countedUp, NeddleTrigger::kHideDelay, 0.02);
    EXPECT_FALSE(w.gm().MultiplierPanel->activeSelf());
    EXPECT_TRUE(w.gm().CashGP->activeSelf());
    EXPECT_EQ(cash(), 3000);
}

TEST(Multiplier, ClaimedBeforeAnyZoneGivesNothing) {
    StandingsWorld w;
    openPanel(w);
    NeddleTrigger& n = w.needle();
    ASSERT_EQ(n.Multiplier, 0) << "the needle rests left of the first zone";
    n.OnPressReward();
    EXPECT_EQ(PlayerPrefs::GetFloat(game::keys::kBonusCollected), 0);
    EXPECT_EQ(cash(), 600) << "only the race bonus";
    ASSERT_TRUE(w.runUntil([&] { return !n.CoinChecker; }));
    EXPECT_EQ(w.object("DisplayReward").GetComponent<platform::Text>()->text, "0");
}

// A second reward (a second video, a scene binding) would multiply again and move on twice.
TEST(Multiplier, TheRewardIsTakenOncePerPanel) {
    StandingsWorld w;
    openPanel(w);
    NeddleTrigger& n = w.needle();
    ASSERT_TRUE(w.runUntil([&] { return n.Multiplier == 3; }));
    platform::LogCapture log;
    n.OnPressReward();
    n.OnPressReward();
    EXPECT_EQ(log.count("already taken"), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat(game::keys::kBonusCollected), 1800);
    EXPECT_EQ(cash(), 2400);
    ASSERT_TRUE(w.runUntil([&] { return w.level() != 12; }, 5));
    w.world.runFor(3);
    EXPECT_EQ(w.level(), 13) << "moved on exactly once";
    const std::vector<std::string> events = w.events();
    EXPECT_EQ(log.count("analytics: event 2X_Reward not logged"), 1) << "sent (and refused) once";
    EXPECT_EQ(std::count(events.begin(), events.end(), "Next_Shape_Level_12"), 1);
}

TEST(Multiplier, NoThanksMovesOnWithoutTheReward) {
    StandingsWorld w;
    openPanel(w);
    w.world.runFor(1);
    press(w, "NoThanksButton");  // through the interstitial's bar and the ad
    ASSERT_TRUE(w.runUntil([&] { return w.level() != 12; }, 5));
    w.world.runFor(1);
    EXPECT_EQ(w.level(), 13) << "moved on exactly once";
    EXPECT_EQ(cash(), 600);
    EXPECT_FALSE(w.needle().rewardTaken());
    EXPECT_TRUE(w.gm().CashGP->activeSelf());
}

TEST(Multiplier, ContactsWithOtherTagsAreIgnored) {
    EXPECT_EQ(NeddleTrigger::zoneValue("2x"), 2);
    EXPECT_EQ(NeddleTrigger::zoneValue("6x"), 6);
    for (const char* other : {"7x", "1x", "", "Road", "4X"})
        EXPECT_EQ(NeddleTrigger::zoneValue(other), 0) << other;
    StandingsWorld w;
    openPanel(w);
    NeddleTrigger& n = w.needle();
    ASSERT_TRUE(w.runUntil([&] { return n.Multiplier == 2; }));
    platform::GameObject& stray = w.world.createObject("Stray", &w.object("Dial"));
    stray.tag = "7x";
    stray.AddComponent<platform::Collider2D>();
    n.OnTriggerEnter2D(*stray.GetComponent<platform::Collider2D>());
    EXPECT_EQ(n.Multiplier, 2);
}

// After a reload the needle of the old scene is gone: its shared instance reads as none until
// a new panel is shown, so a late video reward cannot reach it.
TEST(Multiplier, TheSharedInstanceReadsAsNoneOnceTheNeedleIsGone) {
    StandingsWorld w;
    openPanel(w);
    ASSERT_TRUE(NeddleTrigger::Instance);
    w.gm().OnPressResart();
    w.world.runFrames(2);
    EXPECT_FALSE(NeddleTrigger::Instance);
}

}  // namespace
