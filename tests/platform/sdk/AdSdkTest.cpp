// The ad SDK sandbox: initialisation with its adapters, loads with latency and fill, banner
// views, full-screen ads shown by the configured user or closed by hand, the held clock, and
// the records tests rely on.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/sdk/AdSdk.h"

namespace {

using platform::AdKind;
using platform::AdSdk;
using platform::AdUser;

// Exercises the ad sandbox inside a world whose frames drive it: a load, show or initialisation is
// only requested by the call, and its callbacks arrive while later frames run. Most tests
// therefore request something, run a known number of frames or seconds, and compare the strings
// gathered in events, where order matters as much as content. A full-screen ad is first loaded,
// then given its listeners, then shown, and it holds the game clock from Show until it closes or
// is destroyed. Settings are changed before the step they should affect.
struct AdSdkTest : ::testing::Test {
    platform::World world;
    AdSdk& sdk = AdSdk::of(world);
    std::vector<std::string> events;

    void SetUp() override {
        world.runFrames(1);
        // A fixed latency makes the waits below exact: half a second is well past one frame and
        // well inside the one second that loaded runs.
        for (auto& k : sdk.settings.kinds) k.latency = 0.5f;
    }
    // Loads one ad of the kind and returns it once its result is in (none if not filled).
    template <class Ad>
    std::shared_ptr<Ad> loaded(AdKind kind) {
        // The callback writes to this local by reference, so the result has to arrive within the
        // second run below.
        std::shared_ptr<Ad> got;
        auto done = [&](std::shared_ptr<Ad> ad, std::optional<platform::LoadAdError> e) {
            got = ad;
            // A load can end in three ways: an error, an ad, or neither of the two, which is
            // logged as "nothing".
            events.push_back(e ? "error: " + e->GetMessage() : ad ? "ad" : "nothing");
        };
        // The choice is made at compile time because done takes one ad type only; the calls for
        // the other types would not compile with it.
        if constexpr (std::is_same_v<Ad, platform::InterstitialAd>) sdk.loadInterstitial("unit", {}, done);
        if constexpr (std::is_same_v<Ad, platform::RewardedAd>) sdk.loadRewarded("unit", {}, done);
        if constexpr (std::is_same_v<Ad, platform::AppOpenAd>)
            sdk.loadAppOpen("unit", platform::ScreenOrientation::Portrait, {}, done);
        (void)kind;
        world.runFor(1);
        return got;
    }
    // Each handler adds one string, so a test can check both which events came and in what order.
    // The handlers hold the fixture, and a test may replace one of them afterwards.
    void listen(platform::FullScreenAd& ad) {
        ad.OnAdFullScreenContentOpened = [this] { events.push_back("opened"); };
        ad.OnAdImpressionRecorded = [this] { events.push_back("impression"); };
        ad.OnAdPaid = [this](const platform::AdValue& v) {
            events.push_back("paid " + std::to_string(v.value));
        };
        ad.OnAdClicked = [this] { events.push_back("clicked"); };
        ad.OnAdFullScreenContentClosed = [this] { events.push_back("closed"); };
        ad.OnAdFullScreenContentFailed = [this](const platform::AdError& e) {
            events.push_back("failed: " + e.GetMessage());
        };
    }
};

TEST_F(AdSdkTest, InitialisationReportsEveryAdapterOnALaterFrame) {
    sdk.settings.adapters = {{.name = "sandbox.ads.MobileAds", .ready = true, .description = "Ready"},
                             {.name = "Other", .ready = false, .description = "Timeout"}};
    std::optional<platform::InitializationStatus> status;
    sdk.initialize([&](const platform::InitializationStatus& s) { status = s; });
    world.runFrames(1);
    EXPECT_FALSE(status) << "0.5 s have not passed";
    world.runFor(0.5);
    // The assertion stops the test here if no status came, since the next line reads through the
    // optional.
    ASSERT_TRUE(status);
    const auto& map = status->getAdapterStatusMap();
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.at("sandbox.ads.MobileAds").initializationState, platform::AdapterState::Ready);
    EXPECT_EQ(map.at("Other").initializationState, platform::AdapterState::NotReady);
    EXPECT_EQ(map.at("Other").description, "Timeout");
}

TEST_F(AdSdkTest, LoadResultsByFillAndInjectedFailures) {
    struct Case {
        double fill;
        std::optional<AdSdk::LoadFailure> failure;
        std::string result;
    };
    const Case cases[] = {
        {.fill = 1, .failure = std::nullopt, .result = "ad"},
        {.fill = 0, .failure = std::nullopt, .result = "error: Request Error: No ad to show."},
        {.fill = 1, .failure = AdSdk::LoadFailure::Error, .result = "error: Network error."},
        {.fill = 1, .failure = AdSdk::LoadFailure::Nothing, .result = "nothing"},
    };
    for (const Case& c : cases) {
        events.clear();
        // Each case sets the fill afresh, so the 0 of the second case does not leak into the
        // third.
        sdk.settings.kind(AdKind::Interstitial).fill = c.fill;
        // An injected failure wins over a fill of 1, and the count of 1 limits it to the load that
        // follows.
        if (c.failure) sdk.failNextLoads(AdKind::Interstitial, 1, *c.failure);
        loaded<platform::InterstitialAd>(AdKind::Interstitial);
        // Each load must report exactly once, whichever way it ends.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0], c.result);
    }
}

TEST_F(AdSdkTest, ALoadWaitsForItsLatencyInUnscaledTime) {
    platform::Time::setTimeScale(0);  // a paused game still gets its ad
    int results = 0;
    sdk.loadRewarded("unit", {}, [&](auto, auto) { ++results; });
    world.runFrames(29);  // 29/60 s < 0.5 s
    EXPECT_EQ(results, 0);
    // Two more frames make 31/60 s, about 0.517 s, just past the latency.
    world.runFrames(2);
    EXPECT_EQ(results, 1);
    // The time scale is shared by the whole process, so it is put back for the tests that follow.
    platform::Time::setTimeScale(1);
}

TEST_F(AdSdkTest, FillsAreTheSameForTheSameSeed) {
    auto fills = [](std::uint64_t seed) {
        // A world of its own gives each run a fresh SDK, so earlier draws cannot shift the
        // sequence.
        platform::World w;
        AdSdk& s = AdSdk::of(w);
        s.settings.seed = seed;
        // The seed is set first and the generator restarted after it, so the draws begin from the
        // new seed.
        s.reseed();
        s.settings.kind(AdKind::Rewarded).fill = 0.5;
        std::string out;
        for (int i = 0; i < 24; ++i) s.loadRewarded("u", {}, [&](auto ad, auto) { out += ad ? '1' : '0'; });
        // All 24 callbacks append to the local string, so they have to arrive before it is
        // returned.
        w.runFor(2);
        return out;
    };
    EXPECT_EQ(fills(7), fills(7));
    EXPECT_NE(fills(7), fills(8));
    // Both outcomes must occur; a sequence of only one kind would make the equal-seed check above
    // prove nothing.
    EXPECT_NE(fills(7).find('1'), std::string::npos);
    EXPECT_NE(fills(7).find('0'), std::string::npos);
}

TEST_F(AdSdkTest, RequestsAreNonPersonalisedUntilTheGameAllowsIt) {
    sdk.loadInterstitial("a", {}, {});
    sdk.personalisedAds = true;
    sdk.loadInterstitial("b", {}, {});
    auto banner = sdk.createBanner("c", platform::AdSize::Banner(), platform::AdPosition::Top);
    banner->LoadAd({});
    // The loads are recorded when requested, so no frame has to run. The first keeps the value the
    // flag had at that moment, even though the flag was raised afterwards.
    ASSERT_EQ(sdk.loads().size(), 3u);
    EXPECT_FALSE(sdk.loads()[0].personalised);
    EXPECT_TRUE(sdk.loads()[1].personalised);
    EXPECT_TRUE(sdk.loads()[2].personalised);
    EXPECT_EQ(sdk.loads()[2].kind, AdKind::Banner);
}

TEST_F(AdSdkTest, AWatchedRewardedAdOpensHoldsTheClockEarnsOnceAndCloses) {
    sdk.settings.kind(AdKind::Rewarded).duration = 3;
    auto ad = loaded<platform::RewardedAd>(AdKind::Rewarded);
    ASSERT_TRUE(ad);
    listen(*ad);
    events.clear();
    int rewards = 0;
    ad->Show([&](const platform::Reward&) {
        ++rewards;
        events.push_back("reward");
    });
    EXPECT_TRUE(events.empty()) << "nothing happens inside Show";
    world.runFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "paid 6000"}));
    ASSERT_TRUE(sdk.openAd());
    double gameTime = world.time().time;
    // At 60 frames a second this is 2 s of a 3 s ad, too short to earn the reward.
    world.runFrames(120);
    EXPECT_DOUBLE_EQ(world.time().time, gameTime) << "the game is paused behind the ad";
    EXPECT_EQ(rewards, 0);
    world.runFrames(60);  // the third second: watched to the end
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(events.back(), "closed");
    // The reward comes before the closed event, so a game may settle it when the ad closes.
    EXPECT_EQ(events[events.size() - 2], "reward");
    EXPECT_FALSE(sdk.openAd());
    world.runFrames(1);
    EXPECT_GT(world.time().time, gameTime) << "the clock runs again once the ad is closed";
    EXPECT_EQ(sdk.rewardsEarned(), 1);
}

TEST_F(AdSdkTest, UserBehaviours) {
    struct Case {
        AdUser user;
        double closedAfter;  // seconds open
        bool rewarded;
        bool clicked;
    };
    // The ad lasts 4 s in each case. Closing at 2 s forfeits the reward, while a click neither
    // shortens the ad nor costs the reward.
    const Case cases[] = {
        {.user = AdUser::Watch, .closedAfter = 4, .rewarded = true, .clicked = false},
        {.user = AdUser::CloseEarly, .closedAfter = 2, .rewarded = false, .clicked = false},
        {.user = AdUser::Click, .closedAfter = 4, .rewarded = true, .clicked = true},
    };
    for (const Case& c : cases) {
        sdk.settings.user = c.user;
        sdk.settings.kind(AdKind::Rewarded).duration = 4;
        auto ad = loaded<platform::RewardedAd>(AdKind::Rewarded);
        ASSERT_TRUE(ad);
        listen(*ad);
        bool earned = false;
        double closedAt = -1;
        // This replaces the handler from listen, so no "closed" is logged here. Unscaled time is
        // read because game time stands still behind the ad.
        ad->OnAdFullScreenContentClosed = [&] { closedAt = world.time().unscaledTime; };
        ad->Show([&](const platform::Reward&) { earned = true; });
        world.runFrames(1);
        double openedAt = world.time().unscaledTime;
        // Opening events are dropped, so the count below sees only what happens while the ad is
        // open.
        events.clear();
        // The negative start value means not closed yet; the limit of 400 frames, about 6.7 s,
        // keeps an ad that never closes from hanging the test.
        for (int i = 0; i < 400 && closedAt < 0; ++i) world.runFrames(1);
        // The tolerance is a little over one frame (1/60 s, about 0.017 s), the finest step at
        // which closing can be seen.
        EXPECT_NEAR(closedAt - openedAt, c.closedAfter, 0.02) << static_cast<int>(c.user);
        EXPECT_EQ(earned, c.rewarded) << static_cast<int>(c.user);
        EXPECT_EQ(std::count(events.begin(), events.end(), "clicked"), c.clicked ? 1 : 0);
    }
}

TEST_F(AdSdkTest, ByHandTheAdStaysOpenAndClosingEarlyEarnsNothing) {
    sdk.settings.autoComplete = false;
    sdk.settings.kind(AdKind::Rewarded).duration = 2;
    for (bool watchToTheEnd : {false, true}) {
        auto ad = loaded<platform::RewardedAd>(AdKind::Rewarded);
        ASSERT_TRUE(ad);
        int rewards = 0;
        ad->Show([&](const platform::Reward&) { ++rewards; });
        // The ad lasts 2 s: 200 frames, about 3.3 s, go past its end, while 60 frames stop
        // halfway.
        world.runFrames(watchToTheEnd ? 200 : 60);
        ASSERT_TRUE(sdk.openAd()) << "waits for the close button";
        // Whether the reward is earned is already known while the ad waits to be closed.
        EXPECT_EQ(sdk.openRewardEarned(), watchToTheEnd);
        sdk.closeOpenAd();
        world.runFrames(1);
        EXPECT_FALSE(sdk.openAd());
        EXPECT_EQ(rewards, watchToTheEnd ? 1 : 0);
    }
}

TEST_F(AdSdkTest, ClosedTheMomentItCameUpAnAdOpensAndClosesInItsFirstFrame) {
    sdk.settings.autoComplete = false;
    auto ad = loaded<platform::RewardedAd>(AdKind::Rewarded);
    ASSERT_TRUE(ad);
    listen(*ad);
    events.clear();
    bool earned = false;
    ad->Show([&](const platform::Reward&) { earned = true; });
    // Show has already made the ad the open one, so it can be closed before a frame runs. Its
    // events still come complete and in order, with no reward.
    sdk.closeOpenAd();  // the close button, drawn before the opened event came
    world.runFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "paid 6000", "closed"}));
    EXPECT_FALSE(sdk.openAd());
    EXPECT_FALSE(world.time().clockHeld);
    EXPECT_FALSE(earned);
}

TEST_F(AdSdkTest, ShowsThatFail) {
    auto first = loaded<platform::InterstitialAd>(AdKind::Interstitial);
    auto second = loaded<platform::InterstitialAd>(AdKind::Interstitial);
    ASSERT_TRUE(first && second);
    listen(*first);
    listen(*second);
    events.clear();
    first->Show();
    second->Show();  // another is open
    world.runFrames(1);
    EXPECT_NE(std::find(events.begin(), events.end(), "failed: Another full-screen ad is already showing."),
              events.end());
    // Together these waits give the first ad time to finish, freeing the screen and leaving it
    // used up.
    world.runFor(6);
    world.runFrames(400);
    EXPECT_FALSE(first->CanShowAd());
    events.clear();
    first->Show();
    world.runFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"failed: The ad has already been shown."}));
    events.clear();
    sdk.settings.failShows = true;
    // The refusal earlier did not use up this ad: it now fails for the forced reason, not for
    // having been shown already.
    second->Show();
    world.runFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"failed: The ad could not be shown."}));
}

TEST_F(AdSdkTest, ADestroyedAdIsSilentAndReleasesTheClock) {
    auto ad = loaded<platform::InterstitialAd>(AdKind::Interstitial);
    ASSERT_TRUE(ad);
    listen(*ad);
    EXPECT_EQ(sdk.liveAds(AdKind::Interstitial), 1);
    ad->Show();
    world.runFrames(1);
    EXPECT_TRUE(world.time().clockHeld);
    events.clear();
    // Destroyed while open, the ad sends no closed event, so a game that waits for one must do its
    // own clean-up. The clock is released all the same.
    ad->Destroy();
    world.runFrames(600);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(world.time().clockHeld);
    EXPECT_EQ(sdk.liveAds(AdKind::Interstitial), 0);
}

TEST_F(AdSdkTest, TheSdkKeepsAnAdTheGameLetGoOfUntilItIsDestroyed) {
    {
        auto ad = loaded<platform::InterstitialAd>(AdKind::Interstitial);
        ASSERT_TRUE(ad);
    }
    // The SDK keeps its own reference, so the count falls only through Destroy; a game that merely
    // drops its pointers lets ads pile up.
    EXPECT_EQ(sdk.liveAds(AdKind::Interstitial), 1) << "dropping the reference does not destroy it";
}

TEST_F(AdSdkTest, BannerSizesResolveAgainstTheScreen) {
    sdk.settings.screenWidthDp = 360;
    sdk.settings.screenHeightDp = 640;
    struct Case {
        platform::AdSize size;
        int width, height;
    };
    // Fixed sizes ignore the screen: the leaderboard stays 728 wide on a screen of 360. The smart
    // and adaptive banners take the screen's width.
    const Case cases[] = {
        {.size = platform::AdSize::Banner(), .width = 320, .height = 50},
        {.size = platform::AdSize::MediumRectangle(), .width = 300, .height = 250},
        {.size = platform::AdSize::Leaderboard(), .width = 728, .height = 90},
        {.size = platform::AdSize::SmartBanner(), .width = 360, .height = 50},
        {.size = platform::AdSize::currentOrientationAnchoredAdaptive(platform::AdSize::kFullWidth),
         .width = 360,
         .height = 54},
    };
    for (const Case& c : cases) {
        auto v = sdk.createBanner("u", c.size, platform::AdPosition::Bottom);
        EXPECT_EQ(v->widthDp(), c.width);
        EXPECT_EQ(v->heightDp(), c.height);
    }
}

TEST_F(AdSdkTest, ABannerDisplaysOnceLoadedUnlessHiddenAndCountsOneImpressionPerAd) {
    auto v = sdk.createBanner("u", platform::AdSize::Banner(), platform::AdPosition::Top);
    v->OnBannerAdLoaded = [this] { events.push_back("loaded"); };
    v->OnAdImpressionRecorded = [this] { events.push_back("impression"); };
    v->OnAdPaid = [this](const platform::AdValue& value) {
        events.push_back("paid " + std::to_string(value.value));
    };
    // Hiding comes before loading to show that a hidden view still loads and reports it, but
    // counts no impression and no payment until it is displayed.
    v->Hide();
    v->LoadAd({});
    EXPECT_TRUE(v->loading());
    world.runFor(1);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded"}));
    EXPECT_FALSE(v->displaying()) << "hidden before its ad came";
    v->Show();
    v->SetPosition(platform::AdPosition::Bottom);
    world.runFrames(1);
    EXPECT_TRUE(v->displaying());
    EXPECT_EQ(v->position(), platform::AdPosition::Bottom);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "impression", "paid 120"}));
    v->Hide();
    // Hiding and showing the same ad again adds no second impression, as the count belongs to the
    // loaded ad and not to each display.
    v->Show();
    world.runFrames(1);
    EXPECT_EQ(v->impressions(), 1);
}

TEST_F(AdSdkTest, AFailedBannerIsAnEmptyViewAndANewerLoadSupersedesAnOlderOne) {
    auto v = sdk.createBanner("u", platform::AdSize::Banner(), platform::AdPosition::Top);
    std::vector<std::string> got;
    v->OnBannerAdLoaded = [&] { got.push_back("loaded"); };
    v->OnBannerAdLoadFailed = [&](const platform::LoadAdError& e) { got.push_back(e.GetMessage()); };
    // With no failure named, the injected one is the network error.
    sdk.failNextLoads(AdKind::Banner, 1);
    v->LoadAd({});
    world.runFor(1);
    EXPECT_EQ(got, (std::vector<std::string>{"Network error."}));
    EXPECT_FALSE(v->displaying());
    EXPECT_FALSE(v->hidden()) << "shown, but with nothing in it";
    got.clear();
    v->LoadAd({});
    // Ten frames are about 0.17 s, so the first load is still waiting when the second begins. Only
    // the newer one reports, which is why a single "loaded" is expected.
    world.runFrames(10);
    v->LoadAd({});
    world.runFor(1);
    EXPECT_EQ(got, (std::vector<std::string>{"loaded"}));
    // Destroy takes the view off both the live count and the banner list at once, without a frame.
    v->Destroy();
    EXPECT_EQ(sdk.liveAds(AdKind::Banner), 0);
    EXPECT_TRUE(sdk.banners().empty());
}

// Chaos (the soaks' settings) --------------------------------------------------------------------

TEST_F(AdSdkTest, ChaosDuplicatesALoadResultAndTheEarnedRewardAndDelaysWhatComesLate) {
    sdk.settings.duplicateChance = 1;
    sdk.settings.lateBy = 0;  // duplicates come within a second
    int results = 0;
    sdk.loadRewarded("unit", {},
                     [&](std::shared_ptr<platform::RewardedAd> ad, auto) { results += ad ? 1 : 0; });
    // Two seconds cover the 0.5 s latency and a copy that follows within a second.
    world.runFor(2);
    EXPECT_EQ(results, 2) << "the load's result came twice";
    auto ad = loaded<platform::RewardedAd>(AdKind::Rewarded);
    ASSERT_TRUE(ad);
    int rewards = 0;
    ad->Show([&](const platform::Reward&) { ++rewards; });
    world.runFor(30);
    // The SDK counts rewards earned, not callbacks made, so a game that pays out per callback
    // would pay twice here.
    EXPECT_EQ(sdk.rewardsEarned(), 1) << "one reward earned";
    EXPECT_EQ(rewards, 2) << "its callback came twice";

    // Duplicates are switched off so that the late result is tested alone.
    sdk.settings.duplicateChance = 0;
    sdk.settings.lateChance = 1;
    sdk.settings.lateBy = 20;
    bool got = false;
    sdk.loadInterstitial("unit", {}, [&](auto, auto) { got = true; });
    // This is just past the 0.5 s latency, so a load that was not delayed would have arrived by
    // now.
    world.runFor(0.6);
    const bool onTime = got;
    // The total wait of 21.6 s exceeds the latency plus the longest delay, 0.5 + 20 s.
    world.runFor(21);
    EXPECT_TRUE(got);
    EXPECT_FALSE(onTime) << "a late result (this seed's draw) came after its latency";
}

TEST_F(AdSdkTest, ChaosFailsShowsByChanceAndFlipsTheDeviceOffline) {
    // A chance of 1 makes the failure certain, with the same message as a forced one, and the ad
    // never keeps hold of the clock.
    sdk.settings.failShowChance = 1;
    auto ad = loaded<platform::InterstitialAd>(AdKind::Interstitial);
    ASSERT_TRUE(ad);
    listen(*ad);
    events.clear();
    ad->Show();
    world.runFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"failed: The ad could not be shown."}));
    EXPECT_FALSE(world.time().clockHeld);

    sdk.settings.offlineFlipEvery = 1;
    int offline = 0;
    // This is 10 s of frames. The bounds are loose because the flips are random: at least 4 flips,
    // and between a tenth and nine tenths of the frames offline, so both states must last a while.
    for (int i = 0; i < 600; ++i) {
        world.runFrames(1);
        offline += platform::Device::offlineOverride() ? 1 : 0;
    }
    EXPECT_GE(sdk.offlineFlips(), 4) << "about one a second";
    EXPECT_GT(offline, 60);
    EXPECT_LT(offline, 540);
    // The override belongs to the device and not to this world, so it is lifted for later tests.
    platform::Device::setOfflineOverride(false);
}

TEST_F(AdSdkTest, AShownAdHoldsTheClockBeforeItsOpenedEventComes) {
    auto ad = loaded<platform::InterstitialAd>(AdKind::Interstitial);
    ASSERT_TRUE(ad);
    // Set only after the load, so the ad itself arrives on time and only what follows Show can be
    // late.
    sdk.settings.lateChance = 1;
    sdk.settings.lateBy = 10;
    ad->Show();
    EXPECT_TRUE(world.time().clockHeld) << "on screen at once, however late its events";
}

TEST_F(AdSdkTest, TheMainThreadExecutorRunsWorkInTheNextFrame) {
    int ran = 0;
    sdk.executeInUpdate([&] { ++ran; });
    // The work is queued and not run inside the call, so a caller cannot rely on its effect until
    // a frame has passed.
    EXPECT_EQ(ran, 0);
    world.runFrames(1);
    EXPECT_EQ(ran, 1);
}

}  // namespace
