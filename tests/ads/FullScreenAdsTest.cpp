// The manager's full-screen ads: interstitial request, show, close and re-request; two requests
// before a result; rewarded shows and their reward actions; the app-open ad's four hours; the
// offline rules of each kind.
#include <gtest/gtest.h>

#include <chrono>

#include "ads/AdsRig.h"

namespace ads_test {
namespace {

// Follows one interstitial from load to close and on to its successor. The log is cleared before
// each of the two shows, so a line found or counted afterwards belongs to that stage and not to
// the first load.
TEST(FullScreenAdsTest, AnInterstitialIsShownClosedAndAskedForAgainAtOnce) {
    AdsRig rig;
    AdmobAdsManager& m = rig.addManager();
    rig.ready();
    EXPECT_TRUE(rig.has("QV >> Admob: inter ad :LoadRequest"));
    EXPECT_TRUE(rig.has("QV >> Admob:Interstitial Ad loaded."));
    EXPECT_EQ(ads::MediationHandler::iAdStatus, AdLoadingStatus::Loaded);
    ASSERT_TRUE(m.IsInterstitialAdReady());
    m.LoadInterstitial();  // refused: one is ready
    EXPECT_EQ(rig.sdk.loadCount(AdKind::Interstitial), 1);

    rig.log.clear();
    m.ShowInterstitial();
    // The whole list is compared, because the show call itself logs just these two lines. The
    // open, impression and paid lines come from SDK callbacks, which arrive in the next frame.
    EXPECT_EQ(rig.log.lines(),
              (std::vector<std::string>{"QV >> Admob:iad:ShowCall", "QV >> Admob:iad:WillDisplay"}));
    rig.world.runFrames(1);
    EXPECT_TRUE(rig.has("QV >> Admob:Interstitial Ad open."));
    EXPECT_TRUE(rig.has("QV >> Admob:Interstitial Ad recorded an impression."));
    EXPECT_TRUE(rig.has("Interstitial ad received a paid event. (currency: USD, value: 2500"));
    // An open ad already counts as used up: the status drops to NotLoaded while it is on screen,
    // and the close then moves it on to Loading with the new request.
    EXPECT_EQ(ads::MediationHandler::iAdStatus, AdLoadingStatus::NotLoaded);
    EXPECT_TRUE(analytics::Constantss::isAdPlaying);
    EXPECT_TRUE(rig.world.time().clockHeld);
    rig.untilClosed();
    EXPECT_FALSE(analytics::Constantss::isAdPlaying);
    EXPECT_TRUE(rig.has("QV >> Admob: Interstitial Ad closed."));
    // At once the next one is requested; the shown one is destroyed by that request.
    EXPECT_EQ(rig.lines("QV >> Admob: inter ad :LoadRequest"), 1);
    EXPECT_TRUE(rig.has("QV >> Admob:Interstitial Ad Destroyed."));
    EXPECT_EQ(ads::MediationHandler::iAdStatus, AdLoadingStatus::Loading);
    rig.log.clear();
    m.ShowInterstitial();
    EXPECT_TRUE(rig.has("QV >> Admob:Interstitial Ad No Inventory.")) << "the new one has not loaded yet";
    // 0.3 seconds is long enough for a load in this rig; the tests below use the same wait after a
    // request.
    rig.world.runFor(0.3);
    EXPECT_TRUE(m.IsInterstitialAdReady());
    // Two live ads here would mean that the shown one was still held in the SDK beside its
    // successor.
    EXPECT_EQ(rig.sdk.liveAds(AdKind::Interstitial), 1);
}

TEST(FullScreenAdsTest, TwoRequestsBeforeAResultHoldTheLaterAdAndDestroyTheEarlier) {
    AdsRig rig;
    // The failure is queued before the manager exists, so that it hits the manager's very first
    // interstitial request. That leaves no ad ready, which the two calls below need: with a ready
    // ad, both would be refused.
    rig.sdk.failNextLoads(AdKind::Interstitial, 1);
    AdmobAdsManager& m = rig.addManager();
    rig.ready();
    ASSERT_EQ(ads::MediationHandler::iAdStatus, AdLoadingStatus::NoInventory);
    EXPECT_TRUE(rig.has("QV >> Admob:Interstitial Ad failed to load with error: Network error."));
    m.LoadInterstitial();
    m.LoadInterstitial();  // no guard while a request is out: two loads run
    // Three loads: the failed first one plus the two just made.
    EXPECT_EQ(rig.sdk.loadCount(AdKind::Interstitial), 3);
    rig.world.runFor(0.3);
    EXPECT_EQ(rig.lines("QV >> Admob:Interstitial Ad loaded."), 2);
    EXPECT_EQ(rig.sdk.liveAds(AdKind::Interstitial), 1) << "the earlier ad does not linger in the SDK";
    ASSERT_TRUE(m.interstitialAd);
    // One live ad alone does not tell which of the two survived. The manager must hold the living
    // one, or it would report an ad as ready that can no longer be shown.
    EXPECT_FALSE(m.interstitialAd->destroyed());
    EXPECT_TRUE(rig.has("QV >> Admob:Interstitial Ad Destroyed.")) << "the earlier one, when the later came";
    EXPECT_TRUE(m.IsInterstitialAdReady());
}

// A load can end with neither an ad nor an error. The handlers must treat that as a failure
// without reading an error text, so the interstitial and rewarded lines end at "failed to load."
// with no reason after it.
TEST(FullScreenAdsTest, ALoadWithNeitherAdNorErrorIsNoInventory) {
    AdsRig rig;
    rig.sdk.failNextLoads(AdKind::Interstitial, 1, platform::AdSdk::LoadFailure::Nothing);
    rig.sdk.failNextLoads(AdKind::Rewarded, 1, platform::AdSdk::LoadFailure::Nothing);
    rig.sdk.failNextLoads(AdKind::AppOpen, 1, platform::AdSdk::LoadFailure::Nothing);
    rig.addManager();
    rig.ready();
    EXPECT_TRUE(rig.has("QV >> Admob:Interstitial Ad failed to load."));
    EXPECT_TRUE(rig.has("QV >> Admob: Rewarded Ad failed to load."));
    EXPECT_TRUE(rig.has("QV >> Admob: AppOpen Ad : failed to load : "));
    EXPECT_EQ(ads::MediationHandler::iAdStatus, AdLoadingStatus::NoInventory);
    EXPECT_EQ(ads::MediationHandler::rAdStatus, AdLoadingStatus::NoInventory);
}

// The action is stored before the manager looks for an ad, so a show that finds none still leaves
// NotifyReward set. Storing grants nothing; that takes a reward from the SDK.
TEST(FullScreenAdsTest, ARewardedShowWithoutAnAdStoresTheActionAndGrantsNothing) {
    AdsRig rig;
    rig.sdk.failNextLoads(AdKind::Rewarded, 1);
    AdmobAdsManager& m = rig.addManager();
    rig.ready();
    EXPECT_TRUE(rig.has("QV >> Admob: Rewarded Ad failed to load with error: Network error."));
    int granted = 0;
    m.ShowRewardedVideo([&] { ++granted; });
    EXPECT_TRUE(rig.has("QV >> Admob:rad:ShowCall"));
    EXPECT_TRUE(rig.has("QV >> Admob: Rewarded Ad No Inventory."));
    EXPECT_TRUE(AdmobAdsManager::NotifyReward) << "stored all the same";
    rig.untilClosed();
    EXPECT_EQ(granted, 0);
    EXPECT_EQ(rig.sdk.shows(AdKind::Rewarded), 0);
}

// The action is a single slot that each online show call overwrites. The first call opens the ad,
// the second replaces the action while that ad is up, and the reward then runs whatever the slot
// holds: first stays 0, second becomes 1.
TEST(FullScreenAdsTest, TwoShowsInARowGrantTheLatestActionOnceWhenWatchedToTheEnd) {
    AdsRig rig;
    AdmobAdsManager& m = rig.addManager();
    rig.ready();
    ASSERT_TRUE(m.IsRewardedAdReady());
    EXPECT_TRUE(rig.has("QV >> Admob:rad:LoadRequest"));
    EXPECT_TRUE(rig.has("QV >> Admob: Rewarded Ad loaded."));
    int first = 0, second = 0;
    m.ShowRewardedVideo([&] { ++first; });
    m.ShowRewardedVideo([&] { ++second; });
    EXPECT_TRUE(rig.has("QV >> Admob: Rewarded Ad WillDisplay."));
    rig.world.runFrames(1);
    EXPECT_TRUE(rig.has("QV >> Admob: Rewarded Ad opening."));
    EXPECT_TRUE(rig.has("QV >> Admob: Rewarded Ad recorded an impression."));
    EXPECT_EQ(ads::MediationHandler::rAdStatus, AdLoadingStatus::NotLoaded);
    rig.untilClosed();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(rig.lines("QV >> give reward to user after watching Rewarded Ad"), 1);
    EXPECT_TRUE(rig.has("QV >> Admob: Rewarded Ad No Inventory."))
        << "the second call finds the ad already showing";
    EXPECT_TRUE(rig.has("QV >> Admob: Rewarded Ad closed."));
    // The log is not cleared in this test, so the count is the load at the start plus the one
    // after the close.
    EXPECT_EQ(rig.lines("QV >> Admob:rad:LoadRequest"), 2) << "asked for again when closed";
}

// A network may call the earned callback again, late: one show grants one reward.
TEST(FullScreenAdsTest, AnEarnedCallbackThatComesAgainGrantsNothingMore) {
    AdsRig rig;
    AdmobAdsManager& m = rig.addManager();
    rig.ready();
    ASSERT_TRUE(m.IsRewardedAdReady());
    // Set after the rig is ready, so the load itself is still reported once.
    rig.sdk.settings.duplicateChance = 1;  // from the show on: its events and reward come twice
    int granted = 0;
    m.ShowRewardedVideo([&] { ++granted; });
    rig.untilClosed();
    // The repeated callback may come after the ad has closed; these extra seconds give it time to
    // arrive before the counts are read.
    rig.world.runFor(3);
    EXPECT_EQ(rig.sdk.rewardsEarned(), 1);
    EXPECT_EQ(granted, 1);
    // Proves that the second callback did arrive and was turned away. Without this line the test
    // would also pass if no repeat had been sent.
    EXPECT_TRUE(rig.has("QV >> Admob: Rewarded Ad reward already given for this show"));
}

// The close and the reward are separate events: closing early still logs the close, but no reward
// comes, so the stored action is not run.
TEST(FullScreenAdsTest, ARewardedAdClosedEarlyGrantsNothing) {
    AdsRig rig;
    rig.sdk.settings.user = platform::AdUser::CloseEarly;
    AdmobAdsManager& m = rig.addManager();
    rig.ready();
    int granted = 0;
    m.ShowRewardedVideo([&] { ++granted; });
    rig.untilClosed();
    EXPECT_EQ(granted, 0);
    EXPECT_TRUE(rig.has("QV >> Admob: Rewarded Ad closed."));
    EXPECT_FALSE(rig.has("QV >> give reward to user after watching Rewarded Ad"));
}

// Tries one minute on each side of the limit: 239 minutes is 3 h 59 min and the ad shows, 241
// minutes is 4 h 1 min and it does not.
TEST(FullScreenAdsTest, TheAppOpenAdExpiresFourHoursAfterItLoaded) {
    struct Case {
        std::chrono::minutes after;
        bool shown;
    };
    const Case cases[] = {{.after = std::chrono::minutes(239), .shown = true},
                          {.after = std::chrono::minutes(241), .shown = false}};
    for (const Case& c : cases) {
        AdsRig rig;
        const auto start = platform::Clock::TimePoint(std::chrono::hours(1000));
        // The clock is pinned before the manager loads anything. It then stands still during the
        // load, so the expiry can be compared exactly: 1000 h + 4 h = 1004 h.
        platform::Clock::pin(start);
        AdmobAdsManager& m = rig.addManager();
        rig.ready();
        EXPECT_TRUE(rig.has("QV >> Admob: AppOpen Ad : LoadRequest"));
        EXPECT_TRUE(rig.has("QV >> Admob: AppOpen Ad : loaded. Please background the app and return."));
        EXPECT_EQ(m.appOpenExpireTime, start + std::chrono::hours(4));
        platform::Clock::pin(start + c.after);
        EXPECT_EQ(m.IsAppOpenAdAvailable(), c.shown);
        m.ShowAppOpenAd();
        EXPECT_TRUE(rig.has("QV >> Admob: AppOpen Ad:ShowCall"));
        // A show call logs either WillDisplay or No Ad Loaded, so the two checks are opposites. An
        // expired ad is reported just like a missing one.
        EXPECT_EQ(rig.has("QV >> Admob: AppOpen Ad:WillDisplay"), c.shown);
        EXPECT_EQ(rig.has("QV >> Admob: AppOpen Ad: No Ad Loaded"), !c.shown);
        rig.untilClosed();
        EXPECT_EQ(rig.has("QV >> Admob: AppOpen Ad : opened : "), c.shown);
        EXPECT_EQ(rig.has("QV >> Admob: AppOpen Ad : closed : "), c.shown);
        // Holds in both cases: unlike the other two kinds, the app-open ad is not replaced after
        // its close, nor when it is found expired.
        EXPECT_EQ(rig.sdk.loadCount(AdKind::AppOpen), 1) << "no new app-open ad is requested";
    }
}

TEST(FullScreenAdsTest, OfflineRulesPerKind) {
    AdsRig rig;
    AdmobAdsManager& m = rig.addManager();
    rig.ready();
    ASSERT_TRUE(m.IsInterstitialAdReady() && m.IsRewardedAdReady() && m.IsAppOpenAdAvailable());
    rig.online(false);
    rig.log.clear();
    // Loads are refused silently.
    m.DestroyInterstitialAd();
    // Both ads are removed first, since a ready ad would also make a load return early and hide
    // whether the offline rule works. Removing them writes log lines, hence the second clear.
    m.DestroyRewardedlAd();
    rig.log.clear();
    m.LoadInterstitial();
    m.LoadRewardedVideo();
    EXPECT_TRUE(rig.log.lines().empty());
    // The rewarded and app-open shows are refused silently.
    m.ShowRewardedVideo([] {});
    // The app-open ad is still loaded here, so being offline is the only reason for this refusal.
    m.ShowAppOpenAd();
    EXPECT_TRUE(rig.log.lines().empty());
    // Differs from an online show without inventory, which does store the action. A reward kept
    // from an offline press could otherwise be granted by a later video.
    EXPECT_FALSE(AdmobAdsManager::NotifyReward) << "not even stored";
    // The interstitial show logs its offline line and shows an ad loaded earlier.
    rig.online(true);
    m.LoadInterstitial();
    rig.world.runFor(0.3);
    rig.online(false);
    rig.log.clear();
    m.ShowInterstitial();
    EXPECT_EQ(rig.log.lines(),
              (std::vector<std::string>{"QV >> Admob:iad:ShowCall:Offline", "QV >> Admob:iad:WillDisplay"}));
    rig.untilClosed();
    EXPECT_EQ(rig.lines("QV >> Admob: inter ad :LoadRequest"), 0)
        << "the close asks for the next one only online";
    // An online close would have left the status at Loading. With no request made, it stays where
    // the opening put it.
    EXPECT_EQ(ads::MediationHandler::iAdStatus, AdLoadingStatus::NotLoaded);
}

TEST(FullScreenAdsTest, ForegroundShowsTheAppOpenAdInTheNextFrame) {
    AdsRig rig;
    AdmobAdsManager& m = rig.addManager();
    rig.ready();
    m.OnAppStateChanged(ads::AppState::Background);
    m.OnAppStateChanged(ads::AppState::Foreground);
    EXPECT_TRUE(rig.has("App State is Background"));
    EXPECT_TRUE(rig.has("App State is Foreground"));
    // The return to the foreground only schedules the show. A check made in the same frame must
    // therefore find no show call yet.
    EXPECT_FALSE(rig.has("QV >> Admob: AppOpen Ad:ShowCall"));
    rig.world.runFrames(1);
    EXPECT_EQ(rig.lines("QV >> Admob: AppOpen Ad:ShowCall"), 1);
}

TEST(FullScreenAdsTest, ALoadedAdSpeedsUpTheLoadingBarThatWaitsForIt) {
    AdsRig rig;
    AdmobAdsManager& m = rig.addManager();
    platform::GameObject& panel = rig.world.createObject("Panel");
    // The panel is off before the bars are added, so they do not start running by themselves and
    // their Loading_Time can only change through the manager's load callbacks.
    panel.SetActive(false);
    auto& inter = panel.AddComponent<ads::InterstitialMatching>();
    auto& rewarded = panel.AddComponent<ads::RewardedLoadingAds>();
    ads::InterstitialMatching::ins = &inter;
    ads::RewardedLoadingAds::ins = &rewarded;
    rig.ready();
    // Loading_Time is ten times the bar's speed: 8 fills 0.8 of the bar a second, so an empty one
    // is full in 1.25 seconds.
    EXPECT_FLOAT_EQ(inter.Loading_Time, 8);
    EXPECT_FLOAT_EQ(rewarded.Loading_Time, 8);
    rig.world.destroy(panel);
    // The frame lets the destruction take effect, so the next load finishes with no bar left to
    // speed up. The handler must notice that before it touches the bar.
    rig.world.runFrames(1);
    m.DestroyInterstitialAd();
    m.LoadInterstitial();
    rig.world.runFor(0.3);  // a bar that is gone is left alone
    EXPECT_TRUE(m.IsInterstitialAdReady());
}

}  // namespace
}  // namespace ads_test
