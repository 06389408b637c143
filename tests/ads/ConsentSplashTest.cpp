// The splash scene: the first run's consent screen and its panels, later runs, the 12.1 s to
// the game scene with the app-open ad, withdrawal, the links, the consent SDK's form, and what
// consent changes for the ads (personalised requests, no banner over a consent panel).
#include <gtest/gtest.h>

#include "ads/AdGameRig.h"
#include "ads/AdsConsentFirstController.h"
#include "ads/GDPRS.h"

namespace ads_test {
namespace {

using ads::AdsConsentFirstController;
using platform::AdKind;
using platform::GameObject;

// Drives the splash scene the way a player does: it loads the scene on a rig, finds the consent
// controller and its panels, and presses buttons by name. The tests put the saved consent, the
// device and the SDK settings in place first, because the scene's first frame already picks the
// panel and starts the ad manager. From there they press buttons or let time run until the game
// scene is active, then read the saved consent, the ad SDK and the consent SDK.
struct Splash {
    AdGameRig& g;
    explicit Splash(AdGameRig& rig, bool startNow = true) : g(rig) {
        if (startNow) start();
    }
    // The frame after the load lets the controller choose its panel, so a test can look at the
    // panels straight away.
    void start() {
        g.world.loadScene(scenes::SplashScene::kName);
        g.world.runFrames(1);
    }
    // Looked up on each call, so a second splash on the same rig finds the new scene's controller.
    // The result is dereferenced unchecked, so the splash scene must be loaded.
    AdsConsentFirstController& c() const {
        return *g.world.findObjectOfType<AdsConsentFirstController>(true);
    }
    GameObject& untick() const { return *c().consentad_untickpanel; }
    GameObject& tick() const { return *c().consenttad_tickpanel; }
    GameObject& splash() const { return *c().UserSplash; }
    // The search stays inside the given panel because both consent panels have a TickBox and an
    // OkButton. The press runs one frame, so its effect can be checked right after.
    void press(GameObject& panel, const char* button) { g.press(*panel.findDescendant(button)); }
    int consent() const { return platform::PlayerPrefs::GetInt(game::keys::kConsentAd); }
};

TEST(ConsentSplashTest, TheFirstRunShowsTheUntickedPanelAndTheSplashFollowsOk) {
    AdGameRig g;
    g.settings.sdk.kind(AdKind::AppOpen).latency = 60;  // not loaded by the time it is tried
    // The rig's constructor has already configured the SDKs with the short latencies, so a changed
    // setting needs a second call. At 60 s the app-open ad is far from loaded when the splash ends
    // after 12.1 s.
    scenes::SplashScene::configureSdks(g.world, g.settings);
    Splash s(g);
    EXPECT_TRUE(s.untick().activeSelf()) << "shown, though the scene starts with it hidden";
    EXPECT_FALSE(s.tick().activeSelf());
    EXPECT_FALSE(s.splash().activeSelf());

    s.press(s.untick(), "TickBox");
    EXPECT_TRUE(s.tick().activeSelf());
    EXPECT_FALSE(s.untick().activeSelf());
    s.press(s.tick(), "TickBox");  // untick again
    EXPECT_TRUE(s.untick().activeSelf());
    s.press(s.untick(), "TickBox");

    // Time spent on the consent panel must not count: the 12.1 s are measured from OK, not from
    // the start of the scene.
    g.world.runFor(1);
    s.press(s.tick(), "OkButton");
    const double ok = g.world.time().time;
    EXPECT_TRUE(s.splash().activeSelf());
    EXPECT_FALSE(s.tick().activeSelf() || s.untick().activeSelf());
    EXPECT_EQ(s.consent(), 1);
    // The limit of 13 s leaves 0.9 s to spare, so a splash that never leads on fails here instead
    // of running on.
    ASSERT_TRUE(g.runUntil([&] { return g.world.activeScene() == scenes::GamePlayScene::kName; }, 13));
    EXPECT_NEAR(g.world.time().time - ok, 12.1, 0.05);
    EXPECT_TRUE(g.log.contains("QV >> Admob: AppOpen Ad: No Ad Loaded"));
    EXPECT_TRUE(ads::AdmobAdsManager::Instance) << "the manager came along";
}

TEST(ConsentSplashTest, ALaterRunGoesStraightToTheSplashAndShowsTheAppOpenAd) {
    AdGameRig g;
    // Saved before the scene loads, since the first frame decides between the consent panel and
    // the splash.
    platform::PlayerPrefs::SetInt(game::keys::kConsentAd, 1);
    Splash s(g);
    EXPECT_FALSE(s.untick().activeSelf());
    EXPECT_TRUE(s.splash().activeSelf());
    const double start = g.world.time().time;
    ASSERT_TRUE(g.runUntil([&] { return g.world.activeScene() == scenes::GamePlayScene::kName; }, 13));
    EXPECT_NEAR(g.world.time().time - start, 12.1, 0.05) << "the ad holds the clock; it does not add to it";
    EXPECT_EQ(g.sdk.shows(AdKind::AppOpen), 1);
    EXPECT_TRUE(g.log.contains("QV >> Admob: AppOpen Ad:WillDisplay"));
}

TEST(ConsentSplashTest, OfflineOrOnASmallDeviceTheSplashStillLeadsOnWithoutAnAd) {
    // A new rig for each pass keeps the two causes apart: the first is offline with enough memory,
    // the second online with 1024 MB.
    for (bool offline : {true, false}) {
        AdGameRig g;
        if (offline)
            g.online(false);
        else
            g.device->memoryMb = 1024;
        platform::PlayerPrefs::SetInt(game::keys::kConsentAd, 1);
        Splash s(g);
        ASSERT_TRUE(g.runUntil([&] { return g.world.activeScene() == scenes::GamePlayScene::kName; }, 13));
        EXPECT_EQ(g.sdk.shows(AdKind::AppOpen), 0);
    }
}

TEST(ConsentSplashTest, OkOnTheUntickedPanelGoesOnWithoutSavingConsent) {
    AdGameRig g;
    {
        Splash s(g);
        // OK leads on from either panel; only the ticked one saves 1.
        s.press(s.untick(), "OkButton");
        EXPECT_TRUE(s.splash().activeSelf());
        EXPECT_EQ(s.consent(), 0);
        ASSERT_TRUE(g.runUntil([&] { return g.world.activeScene() == scenes::GamePlayScene::kName; }, 13));
    }
    // The same rig keeps its in-memory save, so loading the splash again stands for the next start
    // of the game.
    Splash again(g);  // the next run asks again
    EXPECT_TRUE(again.untick().activeSelf());
}

TEST(ConsentSplashTest, WithdrawnConsentShowsThePanelAgainNextRun) {
    AdGameRig g;
    platform::PlayerPrefs::SetInt(game::keys::kConsentAd, 1);
    {
        Splash s(g);
        EXPECT_FALSE(s.untick().activeSelf());
        // The controller is called directly here. The saved value goes from 1 to 0, back to 1 with
        // the main OK, and ends at 0, which is what the next splash reads.
        s.c().On_withdraw();
        EXPECT_EQ(s.consent(), 0);
        s.c().On_consentokMainbutton();
        EXPECT_EQ(s.consent(), 1);
        s.c().On_withdraw();
    }
    Splash again(g);
    EXPECT_TRUE(again.untick().activeSelf());
}

TEST(ConsentSplashTest, ThePrivacyAndMoreAppsLinksOpenTheirAddresses) {
    AdGameRig g;
    // Changed after the rig registered the scene and still picked up, so the splash reads the
    // links from the rig's settings later than registration. The SDK settings, by contrast, must
    // be configured again.
    g.settings.privacyLink = "https://example.com/privacy";
    g.settings.moreAppsLink = "https://example.com/apps";
    Splash s(g);
    s.press(s.untick(), "PrivacyButton");
    s.press(s.untick(), "MoreAppsButton");
    EXPECT_EQ(g.device->openedUrls,
              (std::vector<std::string>{"https://example.com/privacy", "https://example.com/apps"}));
    g.online(false);
    s.press(s.untick(), "MoreAppsButton");  // offline: nothing
    s.press(s.untick(), "PrivacyButton");   // no online test
    // Two addresses from before plus the privacy link opened offline; the offline press on the
    // other button adds nothing.
    EXPECT_EQ(g.device->openedUrls.size(), 3u);
}

TEST(ConsentSplashTest, BeforeConsentAdsAreNonPersonalisedAndNoBannerShowsOverThePanel) {
    AdGameRig g;
    Splash s(g);
    // Long enough for the SDK start and the first loads, which take 0.05 s each on this rig.
    g.world.runFor(0.5);  // the manager started and loaded behind the panel
    auto* m = ads::AdmobAdsManager::Instance.get();
    ASSERT_TRUE(m && m->IsSmallBannerReady());
    EXPECT_FALSE(m->banner->displaying()) << "not over the consent panel";
    // An explicit show is held back as well, not just the automatic display after loading.
    m->ShowSmallBanner(platform::AdPosition::Bottom);
    EXPECT_FALSE(m->banner->displaying());
    // Without this check the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(g.sdk.loads().empty());
    for (const auto& l : g.sdk.loads()) EXPECT_FALSE(l.personalised) << platform::adKindName(l.kind);

    s.press(s.untick(), "TickBox");
    s.press(s.tick(), "OkButton");
    EXPECT_TRUE(g.sdk.personalisedAds) << "consent given; the consent SDK reports it not required";
    m->ShowSmallBanner(platform::AdPosition::Bottom);
    EXPECT_TRUE(m->banner->displaying()) << "the panel is gone";
    // A ready interstitial refuses a new request, so it is destroyed first. The last entry in the
    // list is then a request made after consent.
    m->DestroyInterstitialAd();
    m->LoadInterstitial();
    EXPECT_TRUE(g.sdk.loads().back().personalised);
}

TEST(ConsentSplashTest, TheConsentSdksFormIsShownWhileRequiredUntilAnswered) {
    struct Case {
        bool testDevice;
        platform::ConsentAnswer answer;
        int formsShown;
        platform::ConsentStatus status;
        bool personalised;
    };
    // The status tells that the form was answered, not how: both answers end as Obtained, and only
    // the personalised flag differs. In the third case the device is not listed as a test device,
    // so no form is required.
    const Case cases[] = {
        {.testDevice = true,
         .answer = platform::ConsentAnswer::Consent,
         .formsShown = 1,
         .status = platform::ConsentStatus::Obtained,
         .personalised = true},
        {.testDevice = true,
         .answer = platform::ConsentAnswer::DoNotConsent,
         .formsShown = 1,
         .status = platform::ConsentStatus::Obtained,
         .personalised = false},
        {.testDevice = false,
         .answer = platform::ConsentAnswer::Consent,
         .formsShown = 0,
         .status = platform::ConsentStatus::NotRequired,
         .personalised = true},
    };
    for (const Case& c : cases) {
        AdGameRig g;
        if (c.testDevice) g.settings.consent.deviceHashedId = ads::GDPRS::kTestDeviceHashedId;
        g.settings.consent.answer = c.answer;
        // Needed once more because the constructor configured the consent SDK before this case
        // changed its settings.
        scenes::SplashScene::configureSdks(g.world, g.settings);
        // The game's own consent is given in every case, so the missing personalisation in the
        // second one comes from the consent SDK's answer alone.
        platform::PlayerPrefs::SetInt(game::keys::kConsentAd, 1);
        Splash s(g);
        platform::ConsentSdk& consent = platform::ConsentSdk::of(g.world);
        EXPECT_EQ(consent.lastParameters().debugSettings.debugGeography, platform::DebugGeography::EEA);
        EXPECT_FALSE(consent.lastParameters().tagForUnderAgeOfConsent);
        g.world.runFor(3);
        EXPECT_EQ(consent.formsShown(), c.formsShown);
        // One form is loaded up front and another after each answer: 2 loads when one was shown, 1
        // when none was.
        EXPECT_EQ(consent.formsLoaded(), c.formsShown + 1) << "a fresh form after each answer";
        EXPECT_EQ(consent.consentStatus(), c.status);
        EXPECT_EQ(g.sdk.personalisedAds, c.personalised);
        EXPECT_FALSE(consent.shownForm());
    }
}

TEST(ConsentSplashTest, ConsentSdkErrorsAreLoggedAsErrorsAndEndTheFlow) {
    AdGameRig g;
    g.settings.consent.deviceHashedId = ads::GDPRS::kTestDeviceHashedId;
    // Makes loading the form fail. The log is expected to hold the message alone, without the
    // code.
    g.settings.consent.loadError = platform::FormError{.code = 5, .message = "consent form: no form"};
    scenes::SplashScene::configureSdks(g.world, g.settings);
    platform::PlayerPrefs::SetInt(game::keys::kConsentAd, 1);
    Splash s(g);
    g.world.runFor(2);
    // Comparing the whole list shows that the error is reported exactly once in the 2 s, so the
    // failed load is not tried over and over.
    EXPECT_EQ(g.log.errors(), (std::vector<std::string>{"consent form: no form"}));
    EXPECT_EQ(platform::ConsentSdk::of(g.world).formsShown(), 0);
    ASSERT_TRUE(g.runUntil([&] { return g.world.activeScene() == scenes::GamePlayScene::kName; }, 13))
        << "the splash leads on all the same";
}

}  // namespace
}  // namespace ads_test
