// The manager's banners: the small banner's request, show, move and hide with their log lines,
// the medium rectangle always at its scene position, failed loads, offline and the consent gate.
#include <gtest/gtest.h>

#include "ads/AdsRig.h"

namespace ads_test {
namespace {

using platform::AdPosition;

// A banner is followed along two separate lines here: the load status, which moves from request to
// loaded or no inventory, and the view, which can be shown, hidden or moved whether or not it
// holds an ad. The tests call the manager, then read the view, the sandbox's request count and the
// exact log lines. Time matters: the SDK starts after 0.1 s and a load answers 0.2 s later, so how
// long the world has run decides which state a check sees.
TEST(BannerAdsTest, TheSmallBannerIsRequestedOnceAndShowsWhereverItIsMoved) {
    AdsRig rig;
    AdmobAdsManager& m = rig.addManager();
    // 0.15 s falls between the SDK start at 0.1 s and the first answers at about 0.3 s, the only
    // stretch in which the status is Loading.
    rig.world.runFor(0.15);  // the SDK has started, the loads are out
    EXPECT_TRUE(rig.has("QV >> Admob:smallBanner:LoadRequest"));
    EXPECT_EQ(ads::MediationHandler::smallBannerStatus, AdLoadingStatus::Loading);
    m.LoadSmallBanner();  // refused while loading
    EXPECT_EQ(rig.sdk.loadCount(AdKind::Banner), 2) << "one small banner, one medium rectangle";
    rig.ready();
    EXPECT_TRUE(rig.has("QV >> Admob:smallBanner:Loaded."));
    EXPECT_EQ(ads::MediationHandler::smallBannerStatus, AdLoadingStatus::Loaded);
    EXPECT_TRUE(m.IsSmallBannerReady());
    ASSERT_TRUE(m.banner);
    EXPECT_TRUE(m.banner->displaying()) << "visible at bannerPos as soon as it loaded";
    EXPECT_EQ(m.banner->position(), AdPosition::Bottom);
    rig.world.runFrames(1);
    EXPECT_TRUE(rig.has("QV >> Admob:smallBanner:Displayed"));
    EXPECT_TRUE(rig.has("QV >> Admob:smallBanner:Displayed recorded an impression"));
    EXPECT_TRUE(rig.has("Banner ad received a paid event. (currency: USD, value: 120"));

    m.LoadSmallBanner();  // refused for the rest of the run
    EXPECT_EQ(rig.sdk.loadCount(AdKind::Banner), 2);

    // Cleared so that the whole log can be compared below, which also catches extra lines and a
    // wrong order.
    rig.log.clear();
    m.ShowSmallBanner(AdPosition::Top);
    EXPECT_EQ(m.banner->position(), AdPosition::Top);
    m.ShowSmallBanner(AdPosition::Bottom);
    EXPECT_EQ(m.banner->position(), AdPosition::Bottom);
    EXPECT_TRUE(m.banner->displaying());
    const std::vector<std::string> once = {"QV >> Admob:smallBanner:ShowCall",
                                           "QV >> Admob:smallBanner:Hide Previous",
                                           "QV >> Admob:smallBanner:WillDisplay"};
    // Each show hides the view before it displays it again, even when only the position changes,
    // so two shows write the same three lines twice.
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(rig.log.lines(), twice);

    rig.log.clear();
    m.hideSmallBanner();
    EXPECT_EQ(rig.log.lines(), (std::vector<std::string>{"QV >> Admob:smallBanner:Hide"}));
    EXPECT_FALSE(m.banner->displaying());
    m.ShowSbanner(AdPosition::Bottom);  // the shortcut is the same call
    EXPECT_TRUE(m.banner->displaying());
}

TEST(BannerAdsTest, TheMediumRectangleIsHiddenUntilShownAndAlwaysAtItsScenePosition) {
    AdsRig rig;
    AdmobAdsManager& m = rig.addManager();
    rig.ready();
    EXPECT_TRUE(rig.has("QV >> Admob:mediumBanner:LoadRequest"));
    EXPECT_TRUE(rig.has("QV >> Admob:mediumBanner:Loaded."));
    ASSERT_TRUE(m.mediumbanner);
    EXPECT_EQ(m.mediumbanner->widthDp(), 300);
    EXPECT_EQ(m.mediumbanner->heightDp(), 250);
    EXPECT_FALSE(m.mediumbanner->displaying()) << "hidden right after its request";
    // The show and hide lines spell the banner's name differently, and has() compares whole lines
    // with their case, so the strings must stay exactly as they are.
    rig.log.clear();
    m.ShowMediumBanner(AdPosition::Top);
    EXPECT_TRUE(m.mediumbanner->displaying());
    EXPECT_EQ(m.mediumbanner->position(), AdPosition::Center) << "mediumBannerPos, not the asked position";
    // Unlike the small banner's show, this one writes no line about hiding a previous banner.
    EXPECT_EQ(rig.log.lines(), (std::vector<std::string>{"QV >> Admob:MediumBanner:ShowCall",
                                                         "QV >> Admob:MediumBanner:WillDisplay"}));
    m.hideMediumBanner();
    EXPECT_TRUE(rig.has("QV >> Admob:mediumbanner:Hide"));
    EXPECT_FALSE(m.mediumbanner->displaying());
}

TEST(BannerAdsTest, AFailedLoadThenAShowShowsTheEmptyViewAndRequestsNothing) {
    AdsRig rig;
    // One failure for the small banner and one for the medium rectangle. Both are used up by the
    // start sequence, so the third request, further down, succeeds.
    rig.sdk.failNextLoads(AdKind::Banner, 2);
    AdmobAdsManager& m = rig.addManager();
    rig.ready();
    EXPECT_TRUE(rig.has("QV >> Admob:smallBanner:NoInventory :: Network error."));
    EXPECT_TRUE(rig.has("QV >> Admob:mediumBanner:NoInventory :: Network error."));
    EXPECT_EQ(ads::MediationHandler::smallBannerStatus, AdLoadingStatus::NoInventory);
    EXPECT_FALSE(m.IsSmallBannerReady());
    m.ShowSmallBanner(AdPosition::Top);
    ASSERT_TRUE(m.banner);
    // Being shown and having an ad are independent: after the failed load the view is not hidden,
    // yet it is empty.
    EXPECT_FALSE(m.banner->hidden()) << "the empty view is shown";
    EXPECT_FALSE(m.banner->hasAd());
    EXPECT_EQ(rig.sdk.loadCount(AdKind::Banner), 2) << "the show never retries";
    // The next request (the banner placement's) destroys the old view and makes a new one.
    auto old = m.banner;
    // After a failure a new request is accepted, whereas a loading or loaded banner refuses one.
    m.LoadSmallBanner();
    EXPECT_TRUE(rig.has("QV >> Admob:smallBanner : Destroyed"));
    EXPECT_TRUE(old->destroyed());
    EXPECT_NE(m.banner, old);
    // The new small view and the medium one, whose failed load did not remove it; the destroyed
    // view no longer counts.
    EXPECT_EQ(rig.sdk.liveAds(AdKind::Banner), 2);
    rig.world.runFor(0.3);
    EXPECT_TRUE(m.IsSmallBannerReady());
}

TEST(BannerAdsTest, ShowingWithoutAViewRequestsOneAndHidingBeforeTheSdkIsReadyDoesNothing) {
    AdsRig rig;
    AdmobAdsManager& m = rig.addManager();
    // No frame has run yet, so there is neither a started SDK nor a view. The hides must cope with
    // that and write no line of their own.
    m.hideSmallBanner();
    m.HideMediumBannerEvent();
    EXPECT_TRUE(rig.log.lines().size() == 1) << "only the memory line";
    // Set before the first frame, so the start sequence already finds the device offline.
    rig.online(false);
    rig.ready();  // offline: no banner is requested
    EXPECT_EQ(rig.sdk.loadCount(AdKind::Banner), 0);
    m.ShowSmallBanner(AdPosition::Top);
    EXPECT_EQ(rig.lines("ShowCall"), 0) << "offline, shows do nothing";
    rig.online(true);
    // With no view to show, the call turns into a request. This differs from the failed load,
    // where an empty view exists and the show requests nothing.
    m.ShowSmallBanner(AdPosition::Top);
    EXPECT_TRUE(rig.has("QV >> Admob:smallBanner: No Ad Loaded"));
    m.ShowMediumBanner(AdPosition::Top);
    EXPECT_TRUE(rig.has("QV >> Admob: MediumBanner: No Ad Loaded"));
    // Each of the two shows made one request, which takes the count from 0 to 2.
    EXPECT_EQ(rig.sdk.loadCount(AdKind::Banner), 2);
    rig.online(false);
    m.hideSmallBanner();  // hiding works offline
    // No frame has run since the request, so the view has no ad yet; hidden() tells whether the
    // hide itself took effect.
    EXPECT_TRUE(m.banner->hidden());
}

TEST(BannerAdsTest, NoBannerIsDisplayedWhileAConsentPanelIsOpen) {
    AdsRig rig;
    // The flag belongs to the class and not to a manager, so it can be set before one exists and
    // covers the banner's first load.
    AdmobAdsManager::setConsentPanelOpen(true);
    AdmobAdsManager& m = rig.addManager();
    rig.ready();
    // The consent panel holds back the display only: the banner is still requested and becomes
    // ready.
    ASSERT_TRUE(m.IsSmallBannerReady());
    EXPECT_FALSE(m.banner->displaying()) << "loaded behind the consent panel, kept hidden";
    m.ShowSmallBanner(AdPosition::Bottom);
    m.ShowMediumBanner(AdPosition::Bottom);
    EXPECT_FALSE(m.banner->displaying());
    EXPECT_FALSE(m.mediumbanner->displaying());
    AdmobAdsManager::setConsentPanelOpen(false);
    // Shown again explicitly; the test does not rely on the closing panel to bring the banner
    // back.
    m.ShowSmallBanner(AdPosition::Bottom);
    EXPECT_TRUE(m.banner->displaying());
    AdmobAdsManager::setConsentPanelOpen(true);  // a panel shown again hides it
    // Opening the panel takes effect at once, without a frame or a hide call.
    EXPECT_FALSE(m.banner->displaying());
}

TEST(BannerAdsTest, BannerEventsWriteTheirLines) {
    AdsRig rig;
    AdmobAdsManager& m = rig.addManager();
    rig.ready();
    // The medium rectangle starts hidden, so it has to be shown before its displayed and
    // paid-event lines can be expected.
    m.ShowMediumBanner(AdPosition::Bottom);
    rig.sdk.clickBanner(*m.banner);
    rig.sdk.clickBanner(*m.mediumbanner);
    // The click, opening and closing lines are checked only after these frames, which give the
    // events time to arrive.
    rig.world.runFrames(2);
    for (const char* line : {"QV >> Admob:smallBanner : Click.", "QV >> Admob:smallBanner : Opening.",
                             "QV >> Admob:smallBanner : Closed.", "QV >> Admob:mediumBanner : Click.",
                             "QV >> Admob:mediumBanner : Opening.", "QV >> Admob:mediumBanner : Closed.",
                             "QV >> Admob:mediumBanner:Displayed",
                             "mediumBanner received a paid event. (currency: USD, value: 120"})
        EXPECT_TRUE(rig.has(line)) << line;
}

}  // namespace
}  // namespace ads_test
