#pragma once
// What the sandboxed SDKs put on the screen, drawn over the game's user interface, and the
// clicks that reach them before the game:
//
//   - banner views that are displaying, at their anchor (top, bottom, ...) at their real size
//     in density-independent pixels, scaled to the canvas like a phone of the sandbox's screen
//     width; a click on one is the banner's click;
//   - the open full-screen ad (interstitial, rewarded, app-open) covering the whole game: a
//     test ad with its kind, a countdown of its run, the reward's state for a rewarded ad, a
//     "learn more" button (the ad's click) and a close button (a rewarded ad closed before its
//     countdown ends earns nothing);
//   - the consent SDK's form, with its two answers.
//
// While a full-screen ad or the consent form is up it takes every pointer press and the game
// gets none (covering()). The SDKs hold the game's clock themselves while an ad is open.
#include "platform/core/World.h"
#include "platform/math/Vec.h"
#include "platform/window/UiBatch.h"
#include "platform/window/UiPainter.h"

namespace platform {
class AdSdk;
class BannerView;
}  // namespace platform

namespace platform::window {

class SdkOverlay {
  public:
    // A rectangle in canvas reference pixels.
    struct Box {
        platform::Vec2 center, half;
        bool contains(platform::Vec2 p) const {
            return p.x >= center.x - half.x && p.x <= center.x + half.x && p.y >= center.y - half.y &&
                   p.y <= center.y + half.y;
        }
    };

    explicit SdkOverlay(const UiPainter& painter) : painter_(painter) {}

    void paint(const platform::World& world, UiBatch& batch) const;
    // A pointer pressed at a canvas point: true when the overlay took it (the game must not
    // see it).
    bool press(platform::World& world, platform::Vec2 canvasPoint) const;
    // A full-screen ad or the consent form is up: the game gets no input.
    static bool covering(const platform::World& world);

    // Where things are, for drawing, for clicks and for tests that click them.
    static Box bannerBox(const platform::World& world, const platform::BannerView& view);
    static constexpr Box kCloseButton{{1080 - 100, 1920 - 100}, {70, 70}};
    static constexpr Box kLearnMoreButton{{540, 420}, {300, 90}};
    static constexpr Box kConsentButton{{540, 820}, {330, 90}};
    static constexpr Box kDeclineButton{{540, 620}, {330, 90}};

  private:
    void paintBanner(const platform::World& world, const platform::BannerView& view, UiBatch& batch) const;
    void paintFullScreenAd(const platform::AdSdk& sdk, UiBatch& batch) const;
    void paintConsentForm(UiBatch& batch) const;

    const UiPainter& painter_;
};

}  // namespace platform::window
