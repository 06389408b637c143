// The level flow: set-up from the save, the finish, the result panels, moving on to the next
// race or the cash hub, restart, run, boost.
#include <gtest/gtest.h>

#include "game/FormTable.h"
#include "game/RaceScene.h"
#include "game/SavedKeys.h"

using game::GameManager;
using platform::PlayerPrefs;
using race_test::RaceWorld;

namespace {

// An empty save means level index 0. The label shows the index plus one, while the scene objects
// and the event names use the index itself, so "1", Level0 and Start_Shape_Level_0 all mean the
// same level.
TEST(LevelSetUp, FreshSaveStartsTheFirstLevel) {
    RaceWorld w;
    w.load();
    GameManager& gm = w.gm();
    EXPECT_EQ(GameManager::Instance.get(), &gm);
    EXPECT_EQ(gm.LevelText->text, "1");
    EXPECT_EQ(gm.TotalBonusText->text, "0");
    EXPECT_EQ(gm.UpgradeCashText->text, "0");
    EXPECT_TRUE(w.object("Level0").activeSelf());
    EXPECT_FALSE(w.object("Level1").activeSelf());
    EXPECT_FALSE(gm.UpgradePanel->activeSelf());
    EXPECT_EQ(w.camera().target.get(), gm.CharacterTrans.get());
    EXPECT_EQ(w.events(), std::vector<std::string>{"Start_Shape_Level_0"});
}

TEST(LevelSetUp, RacersStandAtTheLevelsStartMarks) {
    RaceWorld w;
    // The save has to be filled before load(), because the set-up reads the level and both sums
    // from it.
    w.setLevel(7);
    PlayerPrefs::SetFloat(game::keys::kTotalBonusCollected, 1250);
    PlayerPrefs::SetFloat(game::keys::kTotalUpgradeCash, 300);
    w.load();
    GameManager& gm = w.gm();
    // The expected marks carry the level number, z 700 and a turn of 7, so a mark taken from
    // another level would show.
    EXPECT_EQ(gm.MainPlayer->transform().position(), (platform::Vec3{0, 0, 700}));
    EXPECT_EQ(gm.Shape1->transform().position(), (platform::Vec3{-3, 0, 700}));
    EXPECT_EQ(gm.Shape3->transform().position(), (platform::Vec3{6, 0, 700}));
    EXPECT_NEAR(gm.Shape2->transform().eulerAngles().y, 7, 1e-3);
    EXPECT_TRUE(w.object("Level7").activeSelf());
    EXPECT_EQ(gm.LevelText->text, "8");
    EXPECT_EQ(gm.TotalBonusText->text, "1250");
    EXPECT_EQ(gm.UpgradeCashText->text, "300");
    EXPECT_EQ(w.events(), std::vector<std::string>{"Start_Shape_Level_7"});
}

// A saved level outside 0..19 would index past every per-level list.
TEST(LevelSetUp, SavedLevelOutOfRangeStartsLevelZeroWithOneErrorLine) {
    // The first index past the end, one far past it, and one below the start.
    for (int bad : {20, 57, -1}) {
        RaceWorld w;
        w.setLevel(bad);
        // Opened before load() so that it catches the error line written during set-up.
        platform::LogCapture log;
        w.load();
        EXPECT_EQ(log.errors().size(), 1u) << bad;
        // level() reads the saved level, so the bad number has been replaced in the save too, not
        // just passed over for this race.
        EXPECT_EQ(w.level(), 0);
        EXPECT_TRUE(w.object("Level0").activeSelf());
        EXPECT_EQ(w.gm().LevelText->text, "1");
        EXPECT_EQ(w.events(), std::vector<std::string>{"Start_Shape_Level_0"});
    }
}

// The forced level is applied on each scene load: pressing next saves 5, but the reload puts 4
// back over it. The options must be set before the first load.
TEST(LevelSetUp, SelectLevelForcesItsLevelOnEveryBuild) {
    RaceWorld w;
    w.options.selectLevel = true;
    w.options.levelNo = 4;
    w.load();
    EXPECT_EQ(w.level(), 4);
    w.gm().OnPressNext();  // saves 5 and shows the hub
    EXPECT_EQ(w.level(), 5);
    w.gm().OnPressResart();
    // A reload asked for by a button happens in the following frame, so the new scene can be
    // checked only after running one.
    w.world.runFrames(1);
    EXPECT_EQ(w.level(), 4);
    EXPECT_TRUE(w.object("Level4").activeSelf());
}

// The whole flow runs with no logger to send to, and the move from level 0 to 1 is still saved.
TEST(LevelSetUp, NoLoggerMeansNoEventsAndNothingElseChanges) {
    RaceWorld w;
    w.options.withLogger = false;
    w.load();
    w.gm().levelCompleted();
    w.gm().OnPressNext();
    w.world.runFrames(1);
    EXPECT_TRUE(w.events().empty());
    EXPECT_EQ(w.level(), 1);
}

// Finishing level L and pressing next: where the game goes, what it saves, what it reports.
struct NextCase {
    int finished;
    // True when next goes straight to another race by reloading the scene; false when it stays in
    // the scene and shows the cash hub.
    bool reload;
    // The finished level plus one, except that the last level, 19, wraps to 0.
    int savedAfter;
    bool unlockPanel;  // else the multiplier panel
};

// GoogleTest finds this by the argument's type and prints the case in words instead of raw bytes.
void PrintTo(const NextCase& c, std::ostream* os) {
    *os << "level " << c.finished << " finished";
}

class LevelFlow : public ::testing::TestWithParam<NextCase> {};

TEST_P(LevelFlow, FinishThenNext) {
    const NextCase c = GetParam();
    RaceWorld w;
    w.setLevel(c.finished);
    w.load();
    GameManager& gm = w.gm();
    gm.levelCompleted();
    // The standings open at 3 s and give way to the result panel at 5 s, so just past that mark
    // only one of the two result panels may be showing.
    w.world.runFor(5.05);
    EXPECT_EQ(gm.UnlockPanel->activeSelf(), c.unlockPanel);
    EXPECT_EQ(gm.MultiplierPanel->activeSelf(), !c.unlockPanel);
    EXPECT_FALSE(gm.RankPanel->activeSelf());

    // Taken right before the press, so the difference counts only the reload that the press
    // causes.
    const int loads = w.world.sceneLoads();
    w.gm().OnPressNext();
    // Checked before the next frame runs: the new level must already be saved when the reloaded
    // scene reads it.
    EXPECT_EQ(w.level(), c.savedAfter);
    w.world.runFrames(1);
    EXPECT_EQ(w.world.sceneLoads() - loads, c.reload ? 1 : 0);
    // The finish itself sends no event. For level 19 the full list is Start 19, Next 19 and, after
    // the reload, Start 0.
    std::vector<std::string> expected = {"Start_Shape_Level_" + std::to_string(c.finished),
                                         "Next_Shape_Level_" + std::to_string(c.finished)};
    if (c.reload) {
        expected.push_back("Start_Shape_Level_" + std::to_string(c.savedAfter));
        EXPECT_TRUE(w.object("Level" + std::to_string(c.savedAfter)).activeSelf());
        // Fetched again through w, since gm was bound before the reload and belongs to the old
        // scene.
        EXPECT_TRUE(w.gm().ShapeGP->activeSelf());
        EXPECT_FALSE(w.gm().CashGP->activeSelf());
    } else {
        EXPECT_TRUE(w.gm().CashGP->activeSelf());
        EXPECT_FALSE(w.gm().ShapeGP->activeSelf());
    }
    EXPECT_EQ(w.events(), expected);
}

// The cases sit on the borders: 1 and 2 between a direct reload and the hub, 11 and 12 between the
// unlock and the multiplier panel, 18 and 19 between the hub and the wrap to level 0.
INSTANTIATE_TEST_SUITE_P(Levels, LevelFlow,
                         ::testing::Values(NextCase{0, true, 1, true}, NextCase{1, true, 2, true},
                                           NextCase{2, false, 3, true}, NextCase{11, false, 12, true},
                                           NextCase{12, false, 13, false}, NextCase{18, false, 19, false},
                                           NextCase{19, true, 0, false}));

// Whatever form the racer finishes in, its loop stops with the finish (the drill's, the
// bike's, the boat's, the helicopter's, the glider's wind and the snowmobile's too), and the
// jingle plays.
TEST(Finish, EveryFormsLoopStops) {
    for (const game::FormInfo& f : game::kForms) {
        // A new world per form, so no finish state or sound is carried over from the form before.
        RaceWorld w;
        w.load();
        GameManager& gm = w.gm();
        gm.StartRun();
        w.sound(f.sound).Play();
        // Without this the test would also pass for a loop that had never started.
        ASSERT_TRUE(w.sound(f.sound).isPlaying()) << f.name;
        gm.levelCompleted();
        for (const game::FormInfo& g : game::kForms)
            EXPECT_FALSE(w.sound(g.sound).isPlaying())
                << f.name << " finishing: " << g.soundClip << " plays on";
        EXPECT_TRUE(w.sound(&GameManager::SuccessSound).isPlaying()) << f.name;
    }
}

TEST(Finish, AddsTheBonusAndOpensTheStandingsAfterThreeSeconds) {
    RaceWorld w;
    // An earlier total of 50 shows that the bonus is added to it: 50 + 600 = 650.
    PlayerPrefs::SetFloat(game::keys::kTotalBonusCollected, 50);
    w.load();
    GameManager& gm = w.gm();
    gm.StartRun();
    w.sound(&GameManager::FootStep).Play();
    w.sound(&GameManager::CarSound).Play();
    w.sound(&GameManager::BoatSound).Play();
    gm.levelCompleted();
    // The race's own bonus and the running total are kept under separate keys, and both are
    // written at the finish, not when the panel opens.
    EXPECT_EQ(PlayerPrefs::GetFloat(game::keys::kBonusCollected), 600);
    EXPECT_EQ(PlayerPrefs::GetFloat(game::keys::kTotalBonusCollected), 650);
    EXPECT_TRUE(gm.BonusText->gameObject().activeSelf());
    EXPECT_EQ(gm.BonusText->text, "600");
    EXPECT_EQ(gm.TotalBonusText->text, "650");
    EXPECT_TRUE(w.sound(&GameManager::SuccessSound).isPlaying());
    EXPECT_FALSE(w.sound(&GameManager::FootStep).isPlaying());
    EXPECT_FALSE(w.sound(&GameManager::CarSound).isPlaying());
    EXPECT_FALSE(w.sound(&GameManager::BoatSound).isPlaying()) << "every form's loop stops";

    // 2.9 s and then 0.15 s more bracket the 3 s mark. Until then the player's controller stays
    // on; the panel's opening is what stops all four racers.
    w.world.runFor(2.9);
    EXPECT_FALSE(gm.RankPanel->activeSelf());
    EXPECT_TRUE(w.controller(*gm.MainPlayer).enabled());
    w.world.runFor(0.15);
    EXPECT_TRUE(gm.RankPanel->activeSelf());
    EXPECT_FALSE(gm.BonusText->gameObject().activeSelf());
    EXPECT_FALSE(gm.WorkingButtons->activeSelf());
    for (const auto* racer : {&gm.MainPlayer, &gm.Shape1, &gm.Shape2, &gm.Shape3})
        EXPECT_FALSE(w.controller(**racer).enabled());
}

// A second finish contact (a body switched in at the line) must not pay or schedule again.
TEST(Finish, SecondCompletionIsIgnored) {
    RaceWorld w;
    w.load();
    GameManager& gm = w.gm();
    gm.levelCompleted();
    EXPECT_TRUE(gm.levelFinished());
    w.world.runFor(1.0);
    gm.levelCompleted();
    // Paid once: a second payment would make it 1200.
    EXPECT_EQ(PlayerPrefs::GetFloat(game::keys::kTotalBonusCollected), 600);
    w.world.runFor(2.1);  // 3.1 s after the first call
    EXPECT_TRUE(gm.RankPanel->activeSelf());
    // Closed by hand so that a second opening can be seen. The repeated call came at 1.0 s, so its
    // panel would be due at 4.0 s, and the wait below runs to 4.6 s.
    gm.RankPanel->SetActive(false);
    w.world.runFor(1.5);  // a second ShowRankPanel would have run by now
    EXPECT_FALSE(gm.RankPanel->activeSelf());
}

TEST(Finish, InterstitialRequestedOnlyWithAHandlerAndOnline) {
    struct Case {
        bool handler;
        platform::NetworkReachability net;
        int loads;
    };
    const std::vector<Case> cases = {
        {true, platform::NetworkReachability::ReachableViaLocalAreaNetwork, 1},
        {true, platform::NetworkReachability::ReachableViaCarrierDataNetwork, 1},
        {true, platform::NetworkReachability::NotReachable, 0},
        {false, platform::NetworkReachability::ReachableViaLocalAreaNetwork, 0},
    };
    for (const Case& c : cases) {
        RaceWorld w;
        // Added before load() so that the game manager can find it during set-up; null stands for
        // a game without a handler.
        race_test::CountingMediation* ads = c.handler ? &w.addMediation() : nullptr;
        w.device->networkReachability = c.net;
        w.load();
        EXPECT_EQ(w.gm().mediation(), ads);
        w.gm().levelCompleted();
        w.world.runFor(3.1);
        // The standings open in all four cases: neither a missing handler nor a missing network
        // may hold them up.
        EXPECT_TRUE(w.gm().RankPanel->activeSelf());
        if (ads) {
            EXPECT_EQ(ads->interstitialLoads, c.loads);
        }
    }
}

TEST(Hub, RunLeavesTheHubWithAReloadAndTheUpgradePanel) {
    RaceWorld w;
    auto& ads = w.addMediation();
    // Finishing level 2 leads to the hub with 3 saved, which is why Level3 is the one shown after
    // the run button.
    w.setLevel(2);
    w.load();
    w.gm().OnPressNext();
    w.world.runFrames(1);
    EXPECT_TRUE(w.gm().CashGP->activeSelf());
    const int loads = w.world.sceneLoads();
    w.gm().OnPressRun();
    // RunClick is static and so outlives the reload. The upgrade panel, closed on a fresh start,
    // is open in the scene loaded this way.
    EXPECT_TRUE(GameManager::RunClick);
    EXPECT_EQ(ads.smallBannerHides, 1);
    w.world.runFrames(1);
    EXPECT_EQ(w.world.sceneLoads(), loads + 1);
    EXPECT_TRUE(w.gm().UpgradePanel->activeSelf());
    EXPECT_TRUE(w.object("Level3").activeSelf());
    w.gm().OnPressPlay();
    EXPECT_FALSE(w.gm().UpgradePanel->activeSelf());
}

TEST(Restart, ReloadsTheSameLevelAtNormalSpeed) {
    RaceWorld w;
    w.setLevel(6);
    w.load();
    // The time scale is static too and would carry over into the new scene, so the restart sets it
    // back to 1 at once, before the reload has run.
    platform::Time::setTimeScale(0);
    const int loads = w.world.sceneLoads();
    w.gm().OnPressResart();
    EXPECT_EQ(platform::Time::timeScale(), 1);
    w.world.runFrames(1);
    EXPECT_EQ(w.world.sceneLoads(), loads + 1);
    EXPECT_EQ(w.level(), 6);
    // The second start event comes from the reloaded scene; a restart sends none of its own.
    EXPECT_EQ(w.events(), (std::vector<std::string>{"Start_Shape_Level_6", "Start_Shape_Level_6"}));
}

// A reload cancels the old scene's pending result panels.
TEST(Restart, PendingPanelsOfTheOldSceneNeverRun) {
    RaceWorld w;
    w.load();
    w.gm().levelCompleted();
    w.gm().OnPressResart();
    // Runs past both the 3 s and the 5 s marks of the finish called before the restart.
    w.world.runFor(6);
    EXPECT_FALSE(w.gm().RankPanel->activeSelf());
    EXPECT_FALSE(w.gm().UnlockPanel->activeSelf());
    // The new scene starts with its own unfinished state, so its race can be completed and paid
    // again.
    EXPECT_FALSE(w.gm().levelFinished());
}

TEST(Boost, EachPressAddsFiveAndShowsTheWind) {
    RaceWorld w;
    w.load();
    auto& pc = w.controller(*w.gm().MainPlayer);
    pc.moveSpeed = 8;
    w.gm().OnPressNos();
    w.gm().OnPressNos();
    // Each press adds to the current speed, not to a base speed: 8 + 5 + 5 = 18.
    EXPECT_EQ(pc.moveSpeed, 18);
    EXPECT_TRUE(w.gm().WindParticle->activeSelf());
}

}  // namespace
