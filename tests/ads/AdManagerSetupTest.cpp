// The ad manager's set-up: the memory switch, the identifiers and banner size, the SDK start
// with its adapters, the first load sequence, and a second manager.
#include <gtest/gtest.h>

#include "ads/AdmobGA_Helper.h"
#include "ads/AdsRig.h"

namespace ads_test {
namespace {

// The tests check the manager's set-up through three witnesses: the sandbox SDK's list of load
// requests, the captured log lines and the manager's own fields. addManager() runs the creation
// steps at once, while Start waits for the next frame, so a flag changed between addManager() and
// ready() still reaches the first load sequence. ready() then runs long enough for the SDK to
// start and the loads to answer. Manager, device and save are reached through global state, which
// the rig sets up and resets, so each case builds a rig of its own.
TEST(AdManagerSetupTest, TheMemorySwitchAt1024And1025Megabytes) {
    struct Case {
        int memoryMb;
        ads::AdType status;
        const char* line;
        int bannerLoads, appOpenLoads;
    };
    // The two values sit on either side of the limit: 1024 is the last size without banners and
    // app-open ads, 1025 the first with them. Two banner loads mean one small banner and one
    // medium rectangle, since both count as AdKind::Banner.
    const Case cases[] = {
        {.memoryMb = 1024,
         .status = ads::AdType::NoAds,
         .line = "QV >> System Memory is less than or equal to 1024, Not Showing Ads",
         .bannerLoads = 0,
         .appOpenLoads = 0},
        {.memoryMb = 1025,
         .status = ads::AdType::Ads,
         .line = "QV >> System Memory is greater than 1024, Showing Ads",
         .bannerLoads = 2,
         .appOpenLoads = 1},
    };
    for (const Case& c : cases) {
        AdsRig rig;
        // Set before addManager(), because the creation steps read the memory size: the status and
        // the log line are checked below before any frame has run.
        rig.device->memoryMb = c.memoryMb;
        AdmobAdsManager& m = rig.addManager();
        EXPECT_EQ(ads::MediationHandler::adsStatus, c.status);
        EXPECT_TRUE(rig.has(c.line)) << c.memoryMb;
        rig.ready();
        EXPECT_EQ(rig.sdk.loadCount(AdKind::Banner), c.bannerLoads) << c.memoryMb;
        EXPECT_EQ(rig.sdk.loadCount(AdKind::AppOpen), c.appOpenLoads) << c.memoryMb;
        // Interstitial and rewarded ads work on any device.
        EXPECT_EQ(rig.sdk.loadCount(AdKind::Interstitial), 1);
        EXPECT_EQ(rig.sdk.loadCount(AdKind::Rewarded), 1);
        EXPECT_TRUE(m.IsInterstitialAdReady());
        m.ShowSmallBanner(platform::AdPosition::Top);
        m.ShowMediumBanner(platform::AdPosition::Top);
        // The fragment matches the show line of any ad kind, so this count has to come before
        // ShowAppOpenAd() adds its own. On the larger device the small and the medium show write
        // one line each, which makes 2.
        EXPECT_EQ(rig.lines("ShowCall"), c.bannerLoads ? 2 : 0)
            << "banner shows return at once on small devices";
        m.ShowAppOpenAd();
        // The load count doubles as the expected number of show lines: 1 where the ad was
        // requested, 0 where the memory switch turned it off.
        EXPECT_EQ(rig.lines("QV >> Admob: AppOpen Ad:ShowCall"), c.appOpenLoads);
    }
}

TEST(AdManagerSetupTest, CreationKeepsTheScreenOnAndPicksIdentifiersAndBannerSize) {
    struct Case {
        AdmobAdsManager::BannerSize size;
        int width, height;
    };
    // Neither dimension is enough alone: Small and Smart share the height 50, and Smart and
    // Adaptive share the width 360, so both are checked.
    const Case cases[] = {
        {.size = AdmobAdsManager::BannerSize::Small, .width = 320, .height = 50},
        {.size = AdmobAdsManager::BannerSize::Smart, .width = 360, .height = 50},
        {.size = AdmobAdsManager::BannerSize::LeaderBoard, .width = 728, .height = 90},
        {.size = AdmobAdsManager::BannerSize::Adaptive, .width = 360, .height = 54},
    };
    for (const Case& c : cases) {
        AdsRig rig;
        platform::GameObject& o = rig.world.createObject("AdsManager");
        {
            // The size and identifiers are assigned after AddComponent, yet ADMOB_ID holds the
            // chosen one as soon as this block ends, with no frame run. The creation steps
            // therefore wait for the scope to close, and a field set after it would miss the
            // choice of identifiers. The rig's addManager() is no use here because it turns test
            // ads on.
            platform::World::BuildScope scope(rig.world);
            auto& m = o.AddComponent<AdmobAdsManager>();
            m._BannerSize = c.size;
            m.AndroidAdmob_ID.ADMOB_BANNER_AD_ID = "live-banner";
            m.TestAdmob_ID.ADMOB_BANNER_AD_ID = "test-banner";
        }
        AdmobAdsManager& m = *o.GetComponent<AdmobAdsManager>();
        EXPECT_EQ(rig.device->sleepTimeouts.back(), platform::Device::kNeverSleep);
        EXPECT_EQ(m.ADMOB_ID.ADMOB_BANNER_AD_ID, "live-banner") << "test ads are off";
        rig.ready();
        ASSERT_TRUE(m.banner);
        EXPECT_EQ(m.banner->widthDp(), c.width);
        EXPECT_EQ(m.banner->heightDp(), c.height);
        // The view carries the identifier chosen at creation, so the choice reached the real
        // request and not just the field.
        EXPECT_EQ(m.banner->adUnitId(), "live-banner");
    }
}

TEST(AdManagerSetupTest, TheSdksOwnAdapterStartsTheLoadSequenceOnce) {
    AdsRig rig;
    // Two adapters are ready and two are not. Each unready one writes its own line with its
    // description, and the two together give the count of 2 below.
    rig.sdk.settings.adapters = {
        {.name = "sandbox.ads.MobileAds", .ready = true, .description = "Ready"},
        {.name = "sandbox.mediation.ExchangeAdapter", .ready = true, .description = "Ready"},
        {.name = "sandbox.mediation.SlowAdapter", .ready = false, .description = "Timeout"},
        {.name = "sandbox.mediation.TinyAdapter", .ready = false, .description = "Missing"}};
    AdmobAdsManager& m = rig.addManager();
    // Creation alone starts nothing; the initializing line appears with the first frame, when
    // Start runs.
    EXPECT_FALSE(m.isAdmobInitialized);
    rig.world.runFrames(1);
    EXPECT_TRUE(rig.has("Admob_Initializing"));
    rig.ready();
    EXPECT_TRUE(rig.has("QV >> Admob:Initialized"));
    EXPECT_TRUE(rig.has("Admob_Initialized"));
    EXPECT_TRUE(rig.has("QV >> Adapter: sandbox.ads.MobileAds is initialized."));
    EXPECT_TRUE(rig.has("QV >> Adapter: sandbox.mediation.ExchangeAdapter is initialized."));
    EXPECT_TRUE(rig.has("QV >> Adapter: Timeout not ready.Name=sandbox.mediation.SlowAdapter"));
    EXPECT_TRUE(rig.has("QV >> Adapter: Missing not ready.Name=sandbox.mediation.TinyAdapter"));
    EXPECT_EQ(rig.lines("Admob_Adapters_NotInitialized"), 2);
    // Two adapters report ready, but the line appears once: only the SDK's own adapter sets off
    // the sequence, not each ready one.
    EXPECT_EQ(rig.lines("QV >> Admob consent is send"), 1);
    EXPECT_TRUE(m.isAdmobInitialized && m.isAdmobBannerInitialized);
    // Rewarded first, then the small banner, the medium rectangle, the app-open ad and the
    // interstitial.
    std::vector<AdKind> order;
    for (const auto& l : rig.sdk.loads()) order.push_back(l.kind);
    EXPECT_EQ(order, (std::vector<AdKind>{AdKind::Rewarded, AdKind::Banner, AdKind::Banner, AdKind::AppOpen,
                                          AdKind::Interstitial}));
    // Both banner formats have the same kind, so the unit identifier tells them apart: index 1 is
    // the small banner and index 2 the medium rectangle.
    EXPECT_EQ(rig.sdk.loads()[0].unitId, "test-rewarded");
    EXPECT_EQ(rig.sdk.loads()[2].unitId, "test-medium");

    // Started again: the sequence runs again, and every ad already ready refuses.
    m.initAdmob();
    rig.ready();
    // The second line proves that the sequence did run again, so the unchanged total of 5 loads
    // comes from refusals and not from a skipped sequence.
    EXPECT_EQ(rig.lines("QV >> Admob consent is send"), 2);
    EXPECT_EQ(rig.sdk.loads().size(), 5u);
}

TEST(AdManagerSetupTest, WithoutTheSdksOwnAdapterNothingIsEverLoadedOrShown) {
    AdsRig rig;
    // A ready mediation adapter is not enough: with the SDK's own one unready, the manager stays
    // uninitialized.
    rig.sdk.settings.adapters = {
        {.name = "sandbox.ads.MobileAds", .ready = false, .description = "Failed"},
        {.name = "sandbox.mediation.ExchangeAdapter", .ready = true, .description = "Ready"}};
    AdmobAdsManager& m = rig.addManager();
    rig.ready();
    m.LoadInterstitial();
    m.ShowInterstitial();
    // The callback fails the test if it is ever called, so a reward granted without an ad cannot
    // slip through.
    m.ShowRewardedVideo([] { ADD_FAILURE() << "no reward without an ad"; });
    m.ShowSmallBanner(platform::AdPosition::Top);
    // One second is well past the rig's 0.2 s load latency, so a late request or show would have
    // left its mark by now.
    rig.world.runFor(1);
    EXPECT_TRUE(rig.sdk.loads().empty());
    EXPECT_EQ(rig.lines("ShowCall"), 0);
    EXPECT_FALSE(m.isAdmobInitialized);
}

TEST(AdManagerSetupTest, WithoutRewardedAdsAtStartTheFirstRewardedRequestComesFromAPlacement) {
    AdsRig rig;
    AdmobAdsManager& m = rig.addManager();
    // addManager() has set the flag to true; clearing it here still works because the load
    // sequence first runs inside ready().
    m.enableRewardedAds = false;
    rig.ready();
    EXPECT_EQ(rig.sdk.loadCount(AdKind::Rewarded), 0);
    // The flag governs the start sequence only: an explicit request still goes out and takes the
    // count from 0 to 1.
    m.LoadRewardedVideo();
    EXPECT_EQ(rig.sdk.loadCount(AdKind::Rewarded), 1);
}

TEST(AdManagerSetupTest, ASecondManagerRemovesItselfAndTheFirstKeepsItsAds) {
    AdsRig rig;
    AdmobAdsManager& first = rig.addManager("AdsManager");
    rig.ready();
    ASSERT_TRUE(first.IsInterstitialAdReady() && first.IsSmallBannerReady());
    // Kept to compare after the reload: the first manager must still hold this very ad, not a
    // freshly loaded one.
    auto held = first.interstitialAd;

    // A reload brings the splash's manager again.
    rig.world.registerScene("Again", 0, [&](platform::World&) { rig.addManager("AdsManager (2)"); });
    rig.world.loadScene("Again");
    // The newcomer's Start would run in these frames, so a second SDK start would show in the
    // count below.
    rig.world.runFrames(2);
    ASSERT_TRUE(AdmobAdsManager::Instance);
    EXPECT_EQ(AdmobAdsManager::Instance.get(), &first);
    EXPECT_EQ(rig.world.findObjectsOfType<AdmobAdsManager>().size(), 1u);
    EXPECT_EQ(rig.sdk.initializeCalls(), 1) << "the newcomer never starts the SDK";
    EXPECT_EQ(first.interstitialAd, held);
    EXPECT_TRUE(first.isAdmobInitialized && first.IsSmallBannerReady());
    EXPECT_EQ(rig.lines("QV >> System Memory is greater than 1024, Showing Ads"), 2)
        << "the newcomer's creation steps still run";
}

}  // namespace
}  // namespace ads_test
