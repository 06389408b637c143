// The ad placements on the real game scene: the interstitial bars before the next race and
// out of the hub, the rewarded panel and its four rewards, the banner screens; and the
// soundness rules that go with them (the game always moves on, once; a reward is granted once
// and only for a video watched to the end; no panel is left open with nothing to end it).
#include <gtest/gtest.h>

#include "ads/AdGameRig.h"
#include "ads/BannerAdz.h"
#include "ads/LoadInterstitial.h"
#include "ads/ShowMediumRectangle.h"
#include "ads/Show_Admob_InterstitialAd.h"
#include "game/CourseController.h"
#include "scenes/AdPlacements.h"
#include "standings/NeddleTrigger.h"
#include "standings/UpgradeCharacter.h"

namespace ads_test {
namespace {

using platform::AdKind;
using platform::GameObject;
using scenes::AdPlacements;

// Level 2 finished; returns once the unlock panel's OK button is on screen.
void untilOk(AdGameRig& g) {
    // A failed ASSERT leaves only the function it stands in. If the button does not appear in 10
    // seconds, the calling test is marked as failed but still runs on.
    g.finishRace();
    ASSERT_TRUE(g.runUntil([&] { return g.gm().OkButton->activeInHierarchy(); }, 10));
}

// Reads how full a panel's bar is, from 0 to 1. The panel must have a descendant named SliderBar
// that carries a Slider, as both lookups are used unchecked.
float barValue(AdGameRig& g, const char* panel) {
    return g.object(panel).findDescendant("SliderBar")->GetComponent<platform::Slider>()->value();
}

TEST(PlacementsTest, TheNextBarWithAReadyInterstitialRunsAtNineShowsItAndMovesOnOnce) {
    AdGameRig g;
    g.withManager();
    g.load(2);
    untilOk(g);
    GameObject& panel = g.object(AdPlacements::kNextPanel);
    // Taken before the press, because the bar starts as soon as the panel opens.
    const double opened = g.world.time().time;
    g.press(*g.gm().OkButton);
    ASSERT_TRUE(panel.activeSelf());
    // 9 means 0.9 of the bar a second, so a full bar takes 1 / 0.9 = 1.11 seconds. The bar runs
    // even though the ad is ready; it is only faster than the 8 set when an ad loads during the
    // wait.
    EXPECT_FLOAT_EQ(panel.GetComponent<ads::InterstitialMatching>()->Loading_Time, 9);
    ASSERT_TRUE(g.runUntil([&] { return !panel.activeSelf(); }, 3));
    EXPECT_NEAR(g.world.time().time - opened, 1.0 / 0.9, 0.05) << "a full bar at 0.9 a second";
    EXPECT_EQ(g.sdk.shows(AdKind::Interstitial), 1);
    g.press(*g.gm().OkButton);  // pressed again while the move-on waits: nothing more
    g.untilNoAd();
    ASSERT_TRUE(g.runUntil([&] { return g.level() != 2; }, 2));
    // A second move would come late, from the second press. Three more seconds give it time to
    // show up as level 4 before the level is checked.
    g.world.runFor(3);
    EXPECT_EQ(g.level(), 3) << "one level on";
    EXPECT_TRUE(g.gm().CashGP->activeSelf()) << "level 2 leads to the hub";
    EXPECT_EQ(g.sdk.shows(AdKind::Interstitial), 1);
}

// Covers both speeds of one bar: 0.12 a second while no ad is there, 0.8 a second from the moment
// one loads.
TEST(PlacementsTest, TheNextBarWaitsAtTwelveHundredthsAndRunsOutFastOnceTheAdLoads) {
    AdGameRig g;
    ads::AdmobAdsManager& m = g.withManager();
    g.load(2);
    untilOk(g);
    m.DestroyInterstitialAd();
    // The live SDK's settings are changed, since the manager is already running. The ready ad is
    // gone by now, so the next request takes two seconds and the bar has to wait for it.
    g.sdk.settings.kind(AdKind::Interstitial).latency = 2;
    g.press(*g.gm().OkButton);
    g.world.runFor(1);
    EXPECT_NEAR(barValue(g, AdPlacements::kNextPanel), 0.12, 0.01);
    ASSERT_TRUE(g.runUntil([&] { return m.IsInterstitialAdReady(); }, 3));
    // Two seconds at 0.12 leave the bar near 0.24. Half a second at 0.8 adds 0.4 and brings it to
    // about 0.64, still short of full, so the end of the bar does not cut the measured rise.
    const float at = barValue(g, AdPlacements::kNextPanel);
    g.world.runFor(0.5);
    EXPECT_NEAR(barValue(g, AdPlacements::kNextPanel) - at, 0.4, 0.02) << "0.8 a second after the load";
    g.untilNoAd();
    ASSERT_TRUE(g.runUntil([&] { return g.level() == 3; }, 3));
    EXPECT_EQ(g.sdk.shows(AdKind::Interstitial), 1);
}

TEST(PlacementsTest, EveryBarEndsWithinItsTimeAndTheGameMovesOnByOneWhateverTheAds) {
    struct Case {
        const char* name;
        bool manager;
        bool online;
        double fill;
        double endsWithin;  // seconds of game time from the press to the next level
        int interstitials;
    };
    // The time limits follow from the bar's speed. With no ad it crawls at 0.12 a second, 1 / 0.12
    // = 8.33 seconds, which leaves about half a second of the 8.9 for the move. With no handler it
    // runs at 0.9, 1.11 seconds, with a similar rest within 1.7. Offline, 0.05 seconds leaves no
    // room for a bar at all.
    const Case cases[] = {
        {.name = "no ad ever loads",
         .manager = true,
         .online = true,
         .fill = 0,
         .endsWithin = 8.9,
         .interstitials = 0},
        {.name = "no ad handler",
         .manager = false,
         .online = true,
         .fill = 1,
         .endsWithin = 1.7,
         .interstitials = 0},
        {.name = "offline",
         .manager = true,
         .online = false,
         .fill = 1,
         .endsWithin = 0.05,
         .interstitials = 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdGameRig g;
        if (c.manager) {
            g.settings.sdk.kind(AdKind::Interstitial).fill = c.fill;
            // The fill must reach the SDK before the manager is created, or its first request
            // would still be made under the default settings.
            scenes::SplashScene::configureSdks(g.world, g.settings);
            g.withManager();
        }
        g.load(2);
        untilOk(g);
        // The connection goes only now, after the manager has had time to load an ad. The manager
        // itself would show a loaded interstitial offline, so zero shows means that the panel does
        // not ask for one.
        g.online(c.online);
        const double pressed = g.world.time().time;
        g.press(*g.gm().OkButton);
        // The 10 seconds are only a stop for a game that hangs; they exceed every limit in the
        // table, so the next check decides whether the move was in time.
        ASSERT_TRUE(g.runUntil([&] { return g.level() != 2; }, 10));
        EXPECT_LE(g.world.time().time - pressed, c.endsWithin);
        // Lets a second move happen, if there is one, so that a double step would be seen as level
        // 4.
        g.world.runFor(2);
        EXPECT_EQ(g.level(), 3);
        EXPECT_TRUE(g.gm().CashGP->activeSelf());
        EXPECT_FALSE(g.object(AdPlacements::kNextPanel).activeSelf());
        EXPECT_EQ(g.sdk.shows(AdKind::Interstitial), c.interstitials);
    }
}

// Without an ad to wait for, both steps must still work: from the result screen into the hub, and
// from the hub into the run.
TEST(PlacementsTest, TheHubCanBeLeftWithoutAnAdHandlerOrOffline) {
    for (bool online : {true, false}) {
        SCOPED_TRACE(online ? "online, no handler" : "offline");
        AdGameRig g;
        g.online(online);
        g.load(2);
        untilOk(g);
        g.press(*g.gm().OkButton);
        ASSERT_TRUE(g.runUntil([&] { return g.gm().CashGP->activeSelf(); }, 3));
        ASSERT_EQ(g.level(), 3);
        // The level stays 3 when the run starts, so it cannot show that anything happened. The
        // number of scene loads can, and it is read after the hub is reached so that earlier loads
        // do not count.
        const int loads = g.world.sceneLoads();
        g.press(g.object("RunButton"));
        ASSERT_TRUE(g.runUntil([&] { return g.world.sceneLoads() > loads; }, 3)) << "the run starts";
        g.world.runFrames(2);
        EXPECT_TRUE(game::GameManager::RunClick);
        EXPECT_EQ(g.level(), 3) << "the run does not move the level";
        EXPECT_TRUE(g.gm().ShapeGP->activeSelf());
    }
}

TEST(PlacementsTest, LeavingTheHubShowsTheInterstitialThenRunsHalfASecondLater) {
    AdGameRig g;
    g.withManager();
    g.load(2);
    untilOk(g);
    g.press(*g.gm().OkButton);
    g.untilNoAd();
    ASSERT_TRUE(g.runUntil([&] { return g.gm().CashGP->activeSelf(); }, 3));
    // The ad shown on the way into the hub is used up. The test waits for the one requested at its
    // close, so that the hub's bar starts with an ad ready.
    ASSERT_TRUE(g.runUntil([&] { return ads::AdmobAdsManager::Instance->IsInterstitialAdReady(); }, 2));
    const int loads = g.world.sceneLoads();
    g.press(g.object("RunButton"));
    ASSERT_TRUE(g.runUntil([&] { return g.sdk.openAd() != nullptr; }, 3));
    EXPECT_EQ(g.world.sceneLoads(), loads) << "not before the ad";
    g.untilNoAd();
    const double closed = g.world.time().time;
    ASSERT_TRUE(g.runUntil([&] { return g.world.sceneLoads() > loads; }, 2));
    // Half a second of delay after the ad closes, plus 0.05 for frame steps.
    EXPECT_LE(g.world.time().time - closed, 0.55);
    // One on the way into the hub and one on the way out.
    EXPECT_EQ(g.sdk.shows(AdKind::Interstitial), 2);
}

// The reward buttons save their number before the panel opens.
TEST(PlacementsTest, EveryRewardButtonChoosesItsRewardBeforeThePanelOpens) {
    AdGameRig g;
    g.online(false);  // the panel closes at once: only the saved number is left to see
    // Set before the load, in the state that a press on the hub's run button leaves behind.
    game::GameManager::RunClick = true;
    g.load(12);
    struct Case {
        GameObject* button;
        int reward;
    };
    auto& gm = g.gm();
    // The buttons belong to different screens. They are switched on by hand so that one scene can
    // serve all four cases.
    gm.NosButton->SetActive(true);
    gm.UnlockPanel->SetActive(true);
    gm.GetButton->SetActive(true);
    gm.MultiplierPanel->SetActive(true);
    auto* up = standings::UpgradeCharacter::Instance.get();
    ASSERT_TRUE(up);
    up->VideoButton->SetActive(true);
    const Case cases[] = {
        {.button = gm.MultiplierPanel->findDescendant("ClaimButton"), .reward = 1},
        {.button = up->VideoButton.get(), .reward = 2},
        {.button = &g.object(AdPlacements::kBoostVideoButton), .reward = 3},
        {.button = gm.GetButton.get(), .reward = 4},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.button);
        // Reset for each case, so that a button which saves nothing cannot pass on the number left
        // by the one before.
        platform::PlayerPrefs::SetInt(game::keys::kReward, 0);
        const auto& listeners = c.button->GetComponent<platform::Button>()->listeners();
        ASSERT_EQ(listeners.size(), 2u);
        // The order of the listeners is the rule under test. The panel acts on the saved number as
        // soon as it opens, so with the two swapped it would use the number of an earlier press.
        EXPECT_EQ(listeners[0].name, "RewardPrefSet");
        EXPECT_EQ(listeners[1].name, std::string("Show") + AdPlacements::kRewardedPanel);
        g.press(*c.button);
        EXPECT_EQ(platform::PlayerPrefs::GetInt(game::keys::kReward), c.reward);
    }
}

TEST(PlacementsTest, TheUpgradeVideoStartsAtOnceAndUpgradesOnceWhenWatched) {
    AdGameRig g;
    g.withManager();
    game::GameManager::RunClick = true;
    g.load(3);
    g.world.runFor(0.5);
    auto* up = standings::UpgradeCharacter::Instance.get();
    ASSERT_TRUE(up && up->VideoButton->activeInHierarchy());
    // The name is kept from before the press, because the character on offer may be another one
    // after the upgrade. A character with no saved level counts as level 1.
    const std::string name = up->offered();
    const int level = platform::PlayerPrefs::GetInt(game::keys::characterLevelKey(name), 1);
    g.press(*up->VideoButton);
    EXPECT_FALSE(g.object(AdPlacements::kRewardedPanel).activeSelf()) << "no bar: the ad was ready";
    g.untilNoAd();
    g.world.runFor(1);
    EXPECT_EQ(platform::PlayerPrefs::GetInt(game::keys::characterLevelKey(name)), level + 1);
    // Compares both sides: the SDK gave one reward and the panel granted one, so none was lost or
    // doubled in between.
    EXPECT_EQ(ads::RewardedVideoAdz::ins->rewardsGranted(), 1);
    EXPECT_EQ(g.sdk.rewardsEarned(), 1);
}

TEST(PlacementsTest, ABoostVideoBoostsOnceAndAClosedEarlyOneNotAtAll) {
    for (platform::AdUser user : {platform::AdUser::Watch, platform::AdUser::CloseEarly}) {
        AdGameRig g;
        g.settings.sdk.user = user;
        // The video lasts 3 seconds and the impatient user leaves after 1, well before the reward
        // is due. As with the fill above, the settings must be in place before the manager exists.
        g.settings.sdk.kind(AdKind::Rewarded).duration = 3;
        g.settings.sdk.closeEarlyAfter = 1;
        scenes::SplashScene::configureSdks(g.world, g.settings);
        g.withManager();
        g.load(0);
        g.gm().OnPressPlay();
        g.world.runFor(3);
        auto* pc = g.gm().playerController();
        ASSERT_TRUE(pc && pc->enabled());
        // Read before the press, so the check is on the change: a watched video adds exactly 5,
        // one closed early adds nothing.
        const float speed = pc->moveSpeed;
        g.press(g.object(AdPlacements::kBoostVideoButton));
        g.untilNoAd();
        EXPECT_FLOAT_EQ(pc->moveSpeed, user == platform::AdUser::Watch ? speed + 5 : speed);
        EXPECT_EQ(ads::RewardedVideoAdz::ins->rewardsGranted(), user == platform::AdUser::Watch ? 1 : 0);
    }
}

TEST(PlacementsTest, ARewardedPanelWithNoRewardChosenRunsOutAndGrantsNothing) {
    for (bool adReady : {true, false}) {
        SCOPED_TRACE(adReady ? "an ad ready" : "no ad ready");
        AdGameRig g;
        ads::AdmobAdsManager& m = g.withManager();
        g.load(0);
        // Removing the loaded ad is not enough, since a new request could bring another. A fill of
        // 0 keeps any later load from succeeding.
        if (!adReady) {
            m.DestroyRewardedlAd();
            g.sdk.settings.kind(AdKind::Rewarded).fill = 0;
        }
        platform::PlayerPrefs::SetInt(game::keys::kReward, 0);  // a fresh install
        GameObject& panel = g.object(AdPlacements::kRewardedPanel);
        // Opened directly and not by a reward button, so no listener saves a number first and the
        // panel finds 0.
        panel.SetActive(true);
        g.world.runFrames(1);
        if (adReady) {
            EXPECT_FALSE(panel.activeSelf()) << "hides at once";
        } else {
            EXPECT_TRUE(panel.activeSelf());
            // Without an ad the bar keeps its slow speed to the end: 1 / 0.12 = 8.33 seconds, just
            // inside the limit.
            ASSERT_TRUE(g.runUntil([&] { return !panel.activeSelf(); }, 8.4)) << "runs out in 8.33 s";
            EXPECT_EQ(panel.findDescendant("LoadingText")->GetComponent<platform::Text>()->text, "0");
        }
        g.untilNoAd();
        EXPECT_EQ(g.sdk.shows(AdKind::Rewarded), 0);
        EXPECT_EQ(ads::RewardedVideoAdz::ins->rewardsGranted(), 0);
    }
}

TEST(PlacementsTest, ARewardedPanelOpenedOfflineHidesAtOnce) {
    AdGameRig g;
    g.withManager();
    g.load(0);
    g.online(false);
    // A valid reward is chosen and the manager is there, so the hiding can only come from being
    // offline.
    platform::PlayerPrefs::SetInt(game::keys::kReward, 3);
    GameObject& panel = g.object(AdPlacements::kRewardedPanel);
    panel.SetActive(true);
    // Checked without running a frame: the panel closes itself within SetActive(true), so the
    // player does not see it even once.
    EXPECT_FALSE(panel.activeSelf());
    g.world.runFor(1);
    EXPECT_EQ(g.sdk.shows(AdKind::Rewarded), 0);
}

TEST(PlacementsTest, AVideoWhoseSceneWasReloadedRewardsNothing) {
    AdGameRig g;
    g.settings.sdk.kind(AdKind::Rewarded).duration = 2;
    scenes::SplashScene::configureSdks(g.world, g.settings);
    g.withManager();
    g.load(12);
    g.gm().ShowMultiplierPanel();
    g.world.runFrames(1);
    g.press(*g.gm().MultiplierPanel->findDescendant("ClaimButton"));
    g.world.runFrames(2);
    ASSERT_TRUE(g.sdk.openAd());
    // Read while the ad is open and before the reload, so anything the late reward adds would show
    // as a difference.
    const float bonus = platform::PlayerPrefs::GetFloat(game::keys::kTotalBonusCollected);
    g.world.loadScene(scenes::GamePlayScene::kName);  // the restart button, behind the ad
    g.untilNoAd();
    g.world.runFor(2);
    // The SDK did give the reward, so the unchanged bonus below is due to the game dropping it and
    // not to a video cut short by the reload.
    EXPECT_EQ(g.sdk.rewardsEarned(), 1);
    EXPECT_EQ(platform::PlayerPrefs::GetFloat(game::keys::kTotalBonusCollected), bonus)
        << "the needle it was for is gone";
    // Passes in two cases: the new scene has no needle, or it has one that has not taken a reward.
    // The reward must not pass to the needle that replaced the old one.
    EXPECT_FALSE(standings::NeddleTrigger::Instance && standings::NeddleTrigger::Instance->rewardTaken());
}

TEST(PlacementsTest, TheSmallBannerShowsOnTheRaceAndResultScreensAndTheMediumOnTheRankPanel) {
    AdGameRig g;
    ads::AdmobAdsManager& m = g.withManager();
    g.load(2);
    g.world.runFrames(2);
    ASSERT_TRUE(m.banner && m.mediumbanner);
    EXPECT_TRUE(m.banner->displaying()) << "the race screen";
    EXPECT_EQ(m.banner->position(), platform::AdPosition::Bottom);
    g.gm().levelCompleted();
    // By 3.1 seconds after the finish the rank panel is up, and 2 seconds later the unlock panel
    // has taken its place. At each stop one banner is displayed and the other hidden, so the two
    // do not overlap.
    g.world.runFor(3.1);
    EXPECT_TRUE(g.gm().RankPanel->activeSelf());
    EXPECT_FALSE(m.banner->displaying());
    EXPECT_TRUE(m.mediumbanner->displaying()) << "the rank panel";
    g.world.runFor(2);
    EXPECT_TRUE(g.gm().UnlockPanel->activeSelf());
    EXPECT_FALSE(m.mediumbanner->displaying());
    EXPECT_TRUE(m.banner->displaying()) << "the unlock panel";
}

TEST(PlacementsTest, BannerScreensOfflineWithoutAHandlerAndWithoutTheMediumRectangle) {
    AdGameRig g;
    ads::AdmobAdsManager& m = g.withManager();
    ASSERT_TRUE(m.IsSmallBannerReady());
    GameObject& screen = g.world.createObject("Screen");
    // Kept off while it is put together, because the banner components act when the screen opens
    // and IsShowMedium has to be set by then.
    screen.SetActive(false);
    screen.AddComponent<ads::BannerAdz>();
    auto& medium = screen.AddComponent<ads::ShowMediumRectangle>();
    medium.IsShowMedium = false;

    // Offline with a banner loaded: no show, and (it is ready) no load either.
    g.online(false);
    g.log.clear();
    const int loads = g.sdk.loadCount(AdKind::Banner);
    screen.SetActive(true);
    // Counts the bare word, so a show call of either banner would be caught.
    EXPECT_EQ(g.log.count("ShowCall"), 0);
    EXPECT_EQ(g.sdk.loadCount(AdKind::Banner), loads);
    // Online: the medium rectangle is not this screen's; it is still hidden when it closes.
    g.online(true);
    // Being online again does not trigger anything by itself. The screen has to be closed and
    // reopened for its components to run.
    screen.SetActive(false);
    screen.SetActive(true);
    EXPECT_EQ(g.log.count("QV >> Admob:MediumBanner:ShowCall"), 0);
    EXPECT_EQ(g.log.count("QV >> Admob:smallBanner:ShowCall"), 1);
    screen.SetActive(false);
    // One hide for each of the two closes since the log was cleared. The hide does not depend on
    // IsShowMedium, so a rectangle left over from another screen goes away too.
    EXPECT_EQ(g.log.count("QV >> Admob:mediumbanner:Hide"), 2);

    // No handler at all: one line, no crash, the screen as it is.
    AdGameRig bare;
    GameObject& lone = bare.world.createObject("Lone");
    lone.AddComponent<ads::BannerAdz>();
    EXPECT_EQ(bare.log.count("BannerAdz: no ad handler"), 1);
    // Closing the screen must cope with the missing handler as well, not just opening it.
    lone.SetActive(false);
    EXPECT_TRUE(lone.GetComponent<ads::BannerAdz>());
}

}  // namespace
}  // namespace ads_test

namespace ads_test {
namespace {

// A panel that has led the game on does nothing when it is opened again in the same scene life.
TEST(PlacementsTest, AnInterstitialPanelLeadsOnOncePerSceneLife) {
    for (bool online : {false, true}) {
        AdGameRig g;
        g.online(online);
        int nexts = 0;
        GameObject& panel = g.world.createObject("Panel");
        // Off at first, so that Game1 and pressNext are in place before the bar can run.
        panel.SetActive(false);
        auto& bar = panel.AddComponent<ads::InterstitialMatching>();
        bar.Game1 = true;
        ads::InterstitialMatching::pressNext = [&] { ++nexts; };
        for (int i = 0; i < 3; ++i) {
            panel.SetActive(true);
            // There is no ad handler here, so an online bar takes about 1.11 seconds. Two seconds
            // cover it and the move after it, and each reopening gets the same chance to lead on
            // again.
            g.world.runFor(2);
        }
        EXPECT_EQ(nexts, 1) << (online ? "online" : "offline");
        EXPECT_TRUE(bar.movedOn());
        // pressNext is static and its lambda refers to the local nexts, which ends with this pass
        // of the loop. It is emptied so that a later call cannot reach a dead variable.
        ads::InterstitialMatching::pressNext = {};
    }
}

}  // namespace
}  // namespace ads_test

namespace ads_test {
namespace {

// A screen with Show_Admob_InterstitialAd: an interstitial when it opens (or a request and
// `Go`), a request when it closes; offline nothing.
TEST(PlacementsTest, AScreenThatShowsAnInterstitialWhenItOpens) {
    AdGameRig g;
    ads::AdmobAdsManager& m = g.withManager();
    GameObject& screen = g.world.createObject("Screen");
    screen.SetActive(false);
    auto& show = screen.AddComponent<ads::Show_Admob_InterstitialAd>();
    ASSERT_TRUE(m.IsInterstitialAdReady());
    screen.SetActive(true);  // ready: shown at once
    // Go marks the other path, where no ad was ready and one had to be requested. It stays false
    // when the ad is shown at once.
    EXPECT_FALSE(show.Go);
    g.untilNoAd();
    EXPECT_EQ(g.sdk.shows(AdKind::Interstitial), 1);
    screen.SetActive(false);  // the close asked for the next one already; this one asks too
    screen.SetActive(true);   // not ready yet: a request, and Go
    EXPECT_TRUE(show.Go);
    g.world.runFor(0.2);
    // The screen does not show the ad by itself once the request is answered; after the wait the
    // show is called here by hand.
    show.ShowInterStitial();
    g.untilNoAd();
    EXPECT_EQ(g.sdk.shows(AdKind::Interstitial), 2);
    g.online(false);
    // Counted after going offline, so both the close, which normally requests an ad, and the
    // opening are covered by the comparison.
    const int loads = g.sdk.loadCount(AdKind::Interstitial);
    screen.SetActive(false);
    screen.SetActive(true);
    EXPECT_EQ(g.sdk.loadCount(AdKind::Interstitial), loads);
    EXPECT_EQ(g.sdk.shows(AdKind::Interstitial), 2);
}

// LoadInterstitial acts only beside the ad manager: disabling it there asks for an interstitial.
TEST(PlacementsTest, LoadInterstitialBesideTheManagerAsksWhenDisabled) {
    AdGameRig g;
    ads::AdmobAdsManager& m = g.withManager();
    auto* load = m.gameObject().GetComponent<ads::LoadInterstitial>();
    ASSERT_TRUE(load);
    EXPECT_EQ(load->mediation.get(), &m);
    // Without this the request would be refused, as an ad is ready, and the load count would not
    // change even if the component worked.
    m.DestroyInterstitialAd();
    const int loads = g.sdk.loadCount(AdKind::Interstitial);
    load->setEnabled(false);
    EXPECT_EQ(g.sdk.loadCount(AdKind::Interstitial), loads + 1);
    GameObject& elsewhere = g.world.createObject("Elsewhere");
    auto& lone = elsewhere.AddComponent<ads::LoadInterstitial>();
    // The component looks for the manager on its own object only. A manager exists elsewhere in
    // this world and is not picked up, so disabling this one requests nothing and the count stays
    // at loads + 1.
    EXPECT_FALSE(lone.mediation) << "no handler on its own object";
    lone.setEnabled(false);
    EXPECT_EQ(g.sdk.loadCount(AdKind::Interstitial), loads + 1);
}

}  // namespace
}  // namespace ads_test
