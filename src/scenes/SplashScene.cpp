/*
 * Builds the first scene's objects in code and wires them to the consent controller. Registration
 * stores a builder that the world runs to make the scene; it creates the ad manager, then the
 * consent flow, then the controller with its canvas, splash picture and two consent panels. The
 * panels differ only in their tick box, and their buttons call straight into the controller, which
 * holds references to the splash and both panels. The SDK settings are applied by a separate call,
 * which build does not make.
 */
#include "scenes/SplashScene.h"

#include "ads/AdmobAdsManager.h"
#include "ads/AdsConsentFirstController.h"
#include "ads/GDPRS.h"
#include "ads/LoadInterstitial.h"
#include "platform/sdk/AdSdk.h"
#include "platform/sdk/ConsentSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/RaceUi.h"

namespace scenes {

using ads::AdsConsentFirstController;
using platform::GameObject;
using platform::Vec2;

namespace {

constexpr Vec2 kTop{0.5f, 1.0f}, kBottom{0.5f, 0.0f}, kCentre{0.5f, 0.5f};

// One consent panel; `ticked` picks the tick box's look and what pressing it does.
GameObject& consentPanel(GameObject& canvas, AdsConsentFirstController& consent, const std::string& name,
                         bool ticked) {
    GameObject& p = RaceUi::widget(canvas, name, kCentre, {0, 0}, {940, 1400});
    p.AddComponent<platform::Image>("panel").color = {0.12f, 0.14f, 0.22f, 0.97f};
    RaceUi::label(p, "Title", kTop, {0, -120}, "Your privacy", 72);
    const char* lines[] = {"We show ads to keep Racer free.", "With your consent they can be",
                           "chosen for you; without it you", "still play and see general ads."};
    // Rows step down by 70 from -260, so the four lines sit at -260, -330, -400 and -470. The
    // bound of 4 must match the number of strings in the array.
    for (int i = 0; i < 4; ++i)
        RaceUi::label(p, "Text" + std::to_string(i + 1), kTop, {0, -260.0f - 70.0f * static_cast<float>(i)},
                      lines[i], 44);

    GameObject& box = RaceUi::button(p, "TickBox", kCentre, {-300, -40}, {120, 120}, "");
    box.GetComponent<platform::Image>()->sprite = ticked ? "tickbox:on" : "tickbox:off";
    box.GetComponent<platform::Image>()->color = {1, 1, 1, 1};
    // A press asks for the opposite of what the box shows: the ticked box calls the untick handler
    // and the empty box the tick handler. Nothing here changes the sprite afterwards; each look
    // belongs to its own panel, so the controller has to swap panels to show the new state.
    if (ticked)
        box.GetComponent<platform::Button>()->bind(consent, &AdsConsentFirstController::On_Untickbutton,
                                                   "On_Untickbutton");
    else
        box.GetComponent<platform::Button>()->bind(consent, &AdsConsentFirstController::On_tickbutton,
                                                   "On_tickbutton");
    GameObject& agree = RaceUi::label(p, "Agree", kCentre, {90, -40}, "I agree to personalised ads", 44);
    agree.GetComponent<platform::RectTransform>()->size = {560, 80};

    // The two link buttons share a row with centres 440 apart; at 380 wide each, that leaves a gap
    // of 60 between them. OK stands 220 lower, on its own.
    GameObject& privacy =
        RaceUi::button(p, "PrivacyButton", kBottom, {-220, 400}, {380, 120}, "Privacy policy");
    privacy.GetComponent<platform::Image>()->color = {0.55f, 0.75f, 1, 1};
    privacy.GetComponent<platform::Button>()->bind(consent, &AdsConsentFirstController::PrivacyOpen,
                                                   "PrivacyOpen");
    GameObject& more = RaceUi::button(p, "MoreAppsButton", kBottom, {220, 400}, {380, 120}, "More apps");
    more.GetComponent<platform::Image>()->color = {0.55f, 0.75f, 1, 1};
    more.GetComponent<platform::Button>()->bind(consent, &AdsConsentFirstController::MoreApps, "MoreApps");
    GameObject& ok = RaceUi::button(p, "OkButton", kBottom, {0, 180}, {420, 150}, "OK");
    ok.GetComponent<platform::Button>()->bind(consent, &AdsConsentFirstController::Okbutton, "Okbutton");
    return p;
}

}  // namespace

void SplashScene::registerWith(platform::World& world, const content::AdsSettings& settings) {
    // Nothing is built here: the lambda runs when the world builds the scene. It holds the
    // settings by reference, so a temporary passed in would dangle by then, and a later change to
    // the object shows up in the next build.
    world.registerScene(kName, kBuildIndex, [&settings](platform::World& w) { build(w, settings); });
}

void SplashScene::configureSdks(platform::World& world, const content::AdsSettings& settings) {
    platform::AdSdk& sdk = platform::AdSdk::of(world);
    sdk.settings = settings.sdk;
    // Called only after the new settings are assigned, so reseeding never runs against the
    // previous ones.
    sdk.reseed();
    platform::ConsentSdk::of(world).settings = settings.consent;
}

GameObject& SplashScene::buildAdsManager(platform::World& world, const content::AdsSettings& settings) {
    GameObject& o = world.createObject("AdsManager");
    auto& m = o.AddComponent<ads::AdmobAdsManager>();
    m.enableTestAds = settings.enableTestAds;
    m.enableRewardedAds = settings.enableRewardedAds;
    m.bannerPos = settings.bannerPos;
    m.mediumBannerPos = settings.mediumBannerPos;
    m._BannerSize = settings.bannerSize;
    m.AndroidAdmob_ID = settings.android;
    m.IosAndroid_ID = settings.ios;
    m.TestAdmob_ID = settings.test;
    // Shares the ad manager's object, so it is kept alive, or removed, together with the manager.
    o.AddComponent<ads::LoadInterstitial>();
    return o;
}

void SplashScene::build(platform::World& world, const content::AdsSettings& settings) {
    // The ad manager first: it keeps its object alive (a second one, on a later load of this
    // scene, removes itself), and the splash finds it as the live MediationHandler.
    buildAdsManager(world, settings);
    world.createObject("GDPRS").AddComponent<ads::GDPRS>();

    GameObject& root = world.createObject("SplashGP");
    // The controller sits on the root, above the canvas, so hiding the splash or either panel
    // never deactivates the component that has to show them again.
    auto& consent = root.AddComponent<AdsConsentFirstController>();
    consent.PrivacyLink = settings.privacyLink;
    consent.MoreAppsLink = settings.moreAppsLink;

    GameObject& canvas = root.createChild("SplashCanvas");
    canvas.AddComponent<platform::Canvas>();
    canvas.AddComponent<platform::RectTransform>().size = platform::Canvas::kReferenceSize;

    GameObject& splash =
        RaceUi::widget(canvas, "UserSplash", kCentre, {0, 0}, platform::Canvas::kReferenceSize);
    splash.AddComponent<platform::Image>("splash").color = {0.25f, 0.45f, 0.80f, 1};
    RaceUi::label(splash, "Title", kCentre, {0, 560}, "<size=200>RACER</size>", 96);
    RaceUi::label(splash, "Loading", kBottom, {0, 110}, "Loading...", 56);
    consent.UserSplash = &splash;

    // The first run's screen starts hidden; the controller shows it when consent is missing.
    GameObject& untick = consentPanel(canvas, consent, "ConsentUntickPanel", false);
    untick.SetActive(false);
    consent.consentad_untickpanel = &untick;
    // Same place and size as the panel before it, so swapping the two looks like one panel whose
    // box changes.
    GameObject& tick = consentPanel(canvas, consent, "ConsentTickPanel", true);
    tick.SetActive(false);
    consent.consenttad_tickpanel = &tick;
}

}  // namespace scenes
