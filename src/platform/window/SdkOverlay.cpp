/*
 * Draws the current state of the ad and consent SDKs over the game and sends pointer presses back
 * to them. Drawing and hit testing share the same boxes, so a button answers where it is seen.
 * paint() goes from banners to the full-screen ad to the consent form, and press() asks in the
 * opposite order, so the uppermost layer takes the press. The only member is a reference to the
 * painter, which must outlive the overlay.
 */
#include "platform/window/SdkOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/sdk/AdSdk.h"
#include "platform/sdk/ConsentSdk.h"
#include "platform/ui/Canvas.h"

namespace platform::window {

using platform::AdKind;
using platform::AdPosition;
using platform::Color;
using platform::Vec2;

namespace {

// A default frame, for coordinates that are canvas reference pixels already and need no widget
// mapping.
const RectTransform::Frame kCanvas{};
constexpr Color kInk{0.12f, 0.13f, 0.18f, 1};
constexpr Color kWhite{1, 1, 1, 1};

const char* kindTitle(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return "Interstitial";
        case AdKind::Rewarded:
            return "Rewarded video";
        case AdKind::AppOpen:
            return "App open";
        case AdKind::Banner:
            return "Banner";
    }
    // Reached only by a value outside the listed kinds. With no default label in the switch,
    // compilers can warn when a new kind has no title.
    return "";
}

void button(UiBatch& batch, const UiPainter& painter, const SdkOverlay::Box& b, const std::string& label,
            Color fill, Color ink) {
    // The radius stops at 40 and at half the height, so a flat button gets round ends.
    batch.shape(kCanvas, b.center, b.half, std::min(b.half.y, 40.0f), fill);
    painter.caption(batch, b.center - Vec2{0, 16}, label, 48, ink);
}

}  // namespace

SdkOverlay::Box SdkOverlay::bannerBox(const platform::World& world, const platform::BannerView& view) {
    const platform::AdSdk* sdk = world.findSystem<platform::AdSdk>();
    const Vec2 canvas = platform::Canvas::kReferenceSize;
    // A phone of the sandbox's width in density-independent pixels fills the canvas's width.
    const int widthDp = sdk ? sdk->settings.screenWidthDp : 360;
    // On a canvas 1080 wide, 360 dp give a scale of 3, and a 320 x 50 dp banner gets the half size
    // {480, 75}. The lower bound of 1 keeps a zero width from dividing by zero.
    const float scale = canvas.x / static_cast<float>(std::max(1, widthDp));
    const Vec2 half{static_cast<float>(view.widthDp()) * scale * 0.5f,
                    static_cast<float>(view.heightDp()) * scale * 0.5f};
    // The middle is the starting value and stays for Center.
    Vec2 c = canvas * 0.5f;
    // Canvas y runs upwards, so top anchors subtract the half height from the canvas height while
    // bottom ones sit at the half height itself. The banner's edge then touches the canvas border:
    // the one above, at the bottom, is centred at y = 75.
    switch (view.position()) {
        case AdPosition::Top:
            c = {canvas.x * 0.5f, canvas.y - half.y};
            break;
        case AdPosition::Bottom:
            c = {canvas.x * 0.5f, half.y};
            break;
        case AdPosition::TopLeft:
            c = {half.x, canvas.y - half.y};
            break;
        case AdPosition::TopRight:
            c = {canvas.x - half.x, canvas.y - half.y};
            break;
        case AdPosition::BottomLeft:
            c = {half.x, half.y};
            break;
        case AdPosition::BottomRight:
            c = {canvas.x - half.x, half.y};
            break;
        case AdPosition::Center:
            break;
    }
    return {c, half};
}

// Banners don't count, as each takes only the presses inside its own box. A world that lacks one
// of the SDKs is treated as having nothing of that SDK open.
bool SdkOverlay::covering(const platform::World& world) {
    const auto* ads = world.findSystem<platform::AdSdk>();
    const auto* consent = world.findSystem<platform::ConsentSdk>();
    return (ads && ads->openAd()) || (consent && consent->shownForm());
}

void SdkOverlay::paint(const platform::World& world, UiBatch& batch) const {
    // Later shapes cover earlier ones, so this order puts an open ad over the banners and the
    // consent form over both.
    if (const auto* ads = world.findSystem<platform::AdSdk>()) {
        for (const auto& view : ads->banners())
            if (view->displaying()) paintBanner(world, *view, batch);
        if (ads->openAd()) paintFullScreenAd(*ads, batch);
    }
    if (const auto* consent = world.findSystem<platform::ConsentSdk>(); consent && consent->shownForm())
        paintConsentForm(batch);
}

void SdkOverlay::paintBanner(const platform::World& world, const platform::BannerView& view,
                             UiBatch& batch) const {
    const Box b = bannerBox(world, view);
    batch.shape(kCanvas, b.center, b.half, 6, {0.97f, 0.97f, 0.92f, 1});
    // This plate is 6 pixels smaller on each side, so the pale one beneath stays visible as a
    // border.
    batch.shape(kCanvas, b.center, {b.half.x - 6, b.half.y - 6}, 4, {0.30f, 0.55f, 0.85f, 1});
    // Tall means over 400 canvas pixels high. At 3 pixels per dp, a banner of 250 dp has the half
    // height 375 and gets a picture with its caption below; one of 50 dp has 75 and gets a single
    // line.
    const bool tall = b.half.y > 200;
    const std::string size = std::to_string(view.widthDp()) + " x " + std::to_string(view.heightDp());
    if (tall) {
        batch.shape(kCanvas, b.center + Vec2{0, 60}, {b.half.x * 0.6f, b.half.y * 0.35f}, 20,
                    {0.95f, 0.75f, 0.25f, 1});
        painter_.caption(batch, b.center + Vec2{0, -b.half.y * 0.55f}, "Test Ad " + size, 56, kWhite);
    } else {
        painter_.caption(batch, b.center - Vec2{0, 18}, "Test Ad " + size, 52, kWhite);
    }
    // The "Ad" badge in the corner.
    const Vec2 badge{b.center.x - b.half.x + 40, b.center.y + b.half.y - 26};
    // The badge's half size of 30 x 18 leaves 10 pixels to the banner's left edge and 8 to its
    // top.
    batch.shape(kCanvas, badge, {30, 18}, 6, {0.95f, 0.75f, 0.25f, 1});
    painter_.caption(batch, badge - Vec2{0, 10}, "Ad", 28, kInk);
}

void SdkOverlay::paintFullScreenAd(const platform::AdSdk& sdk, UiBatch& batch) const {
    // The pointer is not tested here: callers make sure that an ad is open, as paint() does.
    const platform::FullScreenAd& ad = *sdk.openAd();
    const Vec2 canvas = platform::Canvas::kReferenceSize;
    const Vec2 mid = canvas * 0.5f;
    // The first plate reaches far past the canvas, so the letterbox bars beside it are covered
    // too; the second fills exactly the canvas, as its half size is the canvas's middle.
    batch.shape(kCanvas, mid, {6000, 6000}, 0, {0.05f, 0.06f, 0.10f, 1});
    batch.shape(kCanvas, mid, mid, 0, {0.10f, 0.13f, 0.24f, 1});

    painter_.caption(batch, {540, 1340}, "Test Ad", 140, kWhite);
    painter_.caption(batch, {540, 1220}, kindTitle(ad.kind()), 64, {0.85f, 0.9f, 1, 1});
    painter_.caption(batch, {540, 1140}, ad.adUnitId(), 36, {0.6f, 0.65f, 0.8f, 1});
    // The ad's picture.
    batch.shape(kCanvas, {540, 820}, {360, 200}, 40, {0.95f, 0.75f, 0.25f, 1});
    batch.circle(kCanvas, {420, 840}, 90, {0.30f, 0.55f, 0.85f, 1});
    batch.shape(kCanvas, {660, 780}, {120, 70}, 20, {0.85f, 0.35f, 0.30f, 1});

    // Clamped at 0 for an ad kept open beyond its run. Rounding up below shows 0 only once the
    // time is over: 4.2 s left reads 5 and 0.3 s reads 1.
    const double left = std::max(0.0, static_cast<double>(sdk.openDuration()) - sdk.openElapsed());
    const int seconds = static_cast<int>(std::ceil(left));
    std::string status;
    // For a rewarded ad the SDK's own flag picks the text, not the rounded seconds.
    if (ad.kind() == AdKind::Rewarded)
        status = sdk.openRewardEarned() ? "Reward earned: close the ad"
                                        : "Reward in " + std::to_string(seconds) + " s";
    else
        status = seconds > 0 ? "The ad ends in " + std::to_string(seconds) + " s" : "Close the ad to go on";
    painter_.caption(batch, {540, 560}, status, 56, kWhite);
    button(batch, painter_, kLearnMoreButton, "Learn more", {0.30f, 0.55f, 0.85f, 1}, kWhite);

    // The countdown in the top-left corner and the close button in the top-right one.
    const Vec2 clock{100, canvas.y - 100};
    batch.circle(kCanvas, clock, 66, {1, 1, 1, 0.2f});
    // An ad without a run would divide by zero here. The sector shrinks as time passes: 3 s left
    // of 12 draws a quarter of the disc.
    if (sdk.openDuration() > 0)
        batch.sector(kCanvas, clock, {58, 58}, 58, static_cast<float>(left / sdk.openDuration()),
                     {1, 1, 1, 0.8f});
    painter_.caption(batch, clock - Vec2{0, 18}, std::to_string(seconds), 52, kInk);
    // The disc's radius is the box's half width, 70. press() tests the whole square, so its
    // corners just outside the disc close the ad as well.
    batch.circle(kCanvas, kCloseButton.center, kCloseButton.half.x, {1, 1, 1, 0.9f});
    // Two thin bars turned 45 degrees either way about one centre make the cross.
    batch.shape(kCanvas, kCloseButton.center, {34, 7}, 3, kInk, 45);
    batch.shape(kCanvas, kCloseButton.center, {34, 7}, 3, kInk, -45);
}

void SdkOverlay::paintConsentForm(UiBatch& batch) const {
    const Vec2 mid = platform::Canvas::kReferenceSize * 0.5f;
    // Partly transparent, so the game is dimmed behind the form and not hidden.
    batch.shape(kCanvas, mid, {6000, 6000}, 0, {0, 0, 0, 0.6f});
    batch.shape(kCanvas, {540, 900}, {440, 540}, 40, {0.97f, 0.97f, 1, 1});
    painter_.caption(batch, {540, 1320}, "Consent", 80, kInk);
    const char* lines[] = {"This app and its ad partners", "would like to use your data",
                           "to show you personalised ads."};
    for (int i = 0; i < 3; ++i)
        painter_.caption(batch, {540, 1200 - 66.0f * static_cast<float>(i)}, lines[i], 44, kInk);
    button(batch, painter_, kConsentButton, "Consent", {0.30f, 0.55f, 0.85f, 1}, kWhite);
    button(batch, painter_, kDeclineButton, "Do not consent", {0.85f, 0.86f, 0.9f, 1}, kInk);
}

bool SdkOverlay::press(platform::World& world, Vec2 p) const {
    platform::ConsentSdk& consent = platform::ConsentSdk::of(world);
    // The form lies over an open ad, so it is asked first. A press beside its buttons is taken too
    // and gives no answer. The buttons span y 730 to 910 and 530 to 710, so one press cannot hit
    // both.
    if (consent.shownForm()) {
        if (kConsentButton.contains(p)) consent.answerForm(platform::ConsentAnswer::Consent);
        if (kDeclineButton.contains(p)) consent.answerForm(platform::ConsentAnswer::DoNotConsent);
        return true;
    }
    platform::AdSdk& sdk = platform::AdSdk::of(world);
    if (sdk.openAd()) {
        if (kCloseButton.contains(p))
            sdk.closeOpenAd();
        else if (kLearnMoreButton.contains(p))
            sdk.clickOpenAd();
        // Taken wherever it lands, so neither a banner beneath nor the game reacts to it.
        return true;
    }
    for (const auto& view : sdk.banners()) {
        // A banner that isn't displaying must not swallow presses meant for the game. Returning
        // after the first hit clicks a single banner even where two overlap.
        if (!view->displaying() || !bannerBox(world, *view).contains(p)) continue;
        sdk.clickBanner(*view);
        return true;
    }
    return false;
}

}  // namespace platform::window
