// The start sequence after the play press: the cards turn into the level's form buttons at
// 1.5, 2.0 and 2.5 s, then the run starts.
#include <gtest/gtest.h>

#include <set>

#include "game/RaceScene.h"

using game::GameManager;
using race_test::RaceWorld;

namespace {

// The buttons each level reveals, by object name, as the player sees them.
const char* const kRevealed[20][3] = {
    {"Character1Button", "CarButton", nullptr},        {"Character1Button", "DrillButton", "BoatButton"},
    {"HelicopterButton", "CarButton", "BoatButton"},   {"GliderButton", "SnowButton", "BikeButton"},
    {"Character1Button", "CarButton", "BoatButton"},   {"GliderButton", "QuadbikeButton", "CharacterButton"},
    {"HelicopterButton", "DrillButton", "Car1Button"}, {"GliderButton", "CarButton", "BoatButton"},
    {"HelicopterButton", "CarButton", "BikeButton"},   {"Character1Button", "DrillButton", "Car1Button"},
    {"Character1Button", "CarButton", "BoatButton"},   {"Character1Button", "Bike1Button", "BoatButton"},
    {"GliderButton", "CarButton", "BoatButton"},       {"HelicopterButton", "CarButton", "BikeButton"},
    {"Snow1Button", "DrillButton", "BikeButton"},      {"Character1Button", "CarButton", "BoatButton"},
    {"GliderButton", "CarButton", "CharacterButton"},  {"Snow1Button", "DrillButton", "GliderButton1"},
    {"Character1Button", "CarButton", "BoatButton"},   {"Character1Button", "QuadbikeButton", "Car1Button"},
};

// Each name must exist in the built scene, because object() aborts on an unknown one.
// BulldozarButton is listed although no level reveals it, so its appearing would break the
// comparison with the expected set.
const char* const kAllButtons[] = {"CarButton",     "Car1Button",     "CharacterButton",  "Character1Button",
                                   "BikeButton",    "Bike1Button",    "HelicopterButton", "BoatButton",
                                   "DrillButton",   "QuadbikeButton", "BulldozarButton",  "GliderButton",
                                   "GliderButton1", "SnowButton",     "Snow1Button"};

// Reads each button's own flag, whatever the state of its parent. The result is a set, so the
// order in which buttons were revealed does not matter.
std::set<std::string> shownButtons(RaceWorld& w) {
    std::set<std::string> out;
    for (const char* b : kAllButtons)
        if (w.object(b).activeSelf()) out.insert(b);
    return out;
}

bool anyRacerRunning(RaceWorld& w) {
    GameManager& gm = w.gm();
    // The loop holds pointers to the GameManager's references, hence the double dereference: once
    // to the field, once to the racer object.
    for (const auto* r : {&gm.MainPlayer, &gm.Shape1, &gm.Shape2, &gm.Shape3})
        if (w.controller(**r).enabled()) return true;
    return false;
}

class StartSequence : public ::testing::TestWithParam<int> {};

// Steps just past each card's moment and compares all shown buttons with those expected so far, so
// a button that is early, wrong or hidden again fails.
TEST_P(StartSequence, RevealsTheLevelsButtonsThenStartsTheRun) {
    const int level = GetParam();
    RaceWorld w;
    w.setLevel(level);
    w.load();
    GameManager& gm = w.gm();
    gm.OnPressPlay();
    EXPECT_FALSE(gm.TapPlay->activeSelf());
    EXPECT_TRUE(gm.AnimatesButtons->activeSelf());
    EXPECT_TRUE(gm.NosButton->activeSelf());
    EXPECT_TRUE(w.sound(&GameManager::CardShuffle).isPlaying());
    // The rivals are built with all bodies hidden, so an active child 0 comes from the play press.
    for (const auto* r : {&gm.Shape1, &gm.Shape2, &gm.Shape3}) EXPECT_TRUE((*r)->child(0)->activeSelf());

    const auto* names = kRevealed[level];
    std::set<std::string> expected;
    // Card k turns at 1.5 + 0.5 k seconds.
    w.world.runFor(1.45);
    EXPECT_TRUE(shownButtons(w).empty());
    EXPECT_TRUE(gm.Button1->activeSelf());
    // Each check falls 0.05 s after a card's moment: 1.45 + 0.1 = 1.55 s, then 0.4 + 0.1 more
    // gives 2.05 s and 2.55 s. The margin leaves room for whole frames.
    for (int card = 0; card < 3; ++card) {
        w.world.runFor(0.1);
        // Level 0 has no third button: the set stays at two names, yet the third card must still
        // disappear.
        if (names[card]) expected.insert(names[card]);
        EXPECT_EQ(shownButtons(w), expected) << "card " << card;
        EXPECT_FALSE((card == 0 ? gm.Button1 : card == 1 ? gm.Button2 : gm.Button3)->activeSelf());
        // There is no wait after the last card, so the run must have started by 2.55 s.
        if (card < 2) {
            EXPECT_FALSE(anyRacerRunning(w));
            EXPECT_FALSE(gm.raceBegan());
            w.world.runFor(0.4);
        }
    }
    EXPECT_TRUE(gm.raceBegan());
    for (const auto* r : {&gm.MainPlayer, &gm.Shape1, &gm.Shape2, &gm.Shape3}) {
        EXPECT_TRUE(w.controller(**r).enabled());
        EXPECT_TRUE((*r)->GetComponent<race_test::StandInMeter>()->enabled());
    }
    EXPECT_FALSE(w.sound(&GameManager::CardShuffle).isPlaying());
    EXPECT_TRUE(w.sound(&GameManager::FootStep).isPlaying());
    EXPECT_FALSE(w.object("BulldozarButton").activeSelf());
}

// Range leaves out its end, giving levels 0 to 19, one for each row of kRevealed.
INSTANTIATE_TEST_SUITE_P(AllLevels, StartSequence, ::testing::Range(0, 20));

// Only a scene-set level can be out of range here: set it after set-up.
TEST(StartSequenceEdges, OutOfRangeLevelRevealsNothingAndNeverStarts) {
    // 20 is one past the last level and -3 lies below the first. Each gets a fresh world.
    for (int bad : {20, -3}) {
        RaceWorld w;
        w.load();
        w.setLevel(bad);
        w.gm().OnPressPlay();
        // Well past 2.5 s, when a valid level would have started running.
        w.world.runFor(4);
        EXPECT_TRUE(shownButtons(w).empty());
        EXPECT_TRUE(w.gm().Button1->activeSelf());
        EXPECT_TRUE(w.gm().Button3->activeSelf());
        EXPECT_FALSE(anyRacerRunning(w));
        EXPECT_FALSE(w.gm().Shape1->child(0)->activeSelf());
    }
}

TEST(StartSequenceEdges, TimeScaleZeroHoldsIt) {
    RaceWorld w;
    w.setLevel(2);
    w.load();
    w.gm().OnPressPlay();
    w.world.runFor(1.6);
    // ASSERT leaves the test while the time scale is still 1. The checks made at scale 0 use
    // EXPECT, so a failure there still reaches the line that restores it.
    ASSERT_TRUE(w.object("HelicopterButton").activeSelf());
    platform::Time::setTimeScale(0);
    // 300 frames pass without game time moving on from 1.6 s, so the card due at 2.0 s must not
    // turn.
    w.world.runFrames(300);
    EXPECT_FALSE(w.object("CarButton").activeSelf());
    EXPECT_FALSE(anyRacerRunning(w));
    platform::Time::setTimeScale(1);
    // Resumes from 1.6 s and reaches 2.6 s, past the last card and the start.
    w.world.runFor(1.0);
    EXPECT_TRUE(w.object("BoatButton").activeSelf());
    EXPECT_TRUE(anyRacerRunning(w));
}

TEST(StartSequenceEdges, ReloadDuringTheSequenceEndsIt) {
    RaceWorld w;
    w.load();
    w.gm().OnPressPlay();
    w.world.runFor(1.0);
    // Restarts at 1.0 s, before the first card is due at 1.5 s. The next 3 s would cover the whole
    // sequence if it had survived the reload.
    w.gm().OnPressResart();
    w.world.runFor(3.0);
    EXPECT_TRUE(shownButtons(w).empty());
    EXPECT_FALSE(anyRacerRunning(w));
}

}  // namespace
