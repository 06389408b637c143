#pragma once
// Paints the scene's user interface into a UiBatch, back to front in UiSystem::drawOrder:
//
//   Image     its picture in its colour: "panel", "button" and "card" are rounded panels
//             (a card shows its back), "circle" / "knob" a disc; any other picture the
//             game's `paintSprite` hook draws (its icons and art), else a plain rectangle. The fill fraction
//             cuts it from the left (Horizontal), from the bottom (Vertical) or clockwise from the top
//             (Radial360).
//   Button    its image drawn pressed (darker and a little smaller) while a pointer holds it,
//             greyed while it cannot be pressed.
//   Slider    a track with the value's share filled in its fill colour, from the left or the bottom.
//   Joystick  the stick's base and knob where the pointer holds it.
//   Text      its rich-text runs in the label's rect, with a soft shadow under light text, or
//             inside its outline colour where it has one.
//
// The pause overlay dims the whole window, shows the game's settings toggles (a tap on one
// flips it) and says how to go on.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/window/FontAtlas.h"
#include "platform/window/UiBatch.h"

namespace platform::window {

class UiPainter {
  public:
    static constexpr float kPressedScale = 0.94f;
    static constexpr float kPressedShade = 0.72f;

    // Where and how a picture is drawn: its rect (min corner and size) in `frame`, whose origin
    // is the rect's centre, in reference pixels; its colour (already pressed or greyed) and the
    // fill clip.
    struct SpriteBox {
        const platform::RectTransform::Frame& frame;
        platform::Vec2 min, size;
        std::string_view sprite;
        platform::Color color;
        UiClip clip;
    };

    explicit UiPainter(const FontAtlas& font) : font_(font) {}

    // Draws the pictures the painter does not know itself; true when it drew this one.
    std::function<bool(UiBatch&, const SpriteBox&)> paintSprite;

    // A settings toggle on the pause overlay, as it stands now.
    struct PauseToggleView {
        std::string label;
        bool on = true;
    };

    void paint(const platform::World& world, UiBatch& batch) const;
    void paintPaused(UiBatch& batch, const std::vector<PauseToggleView>& toggles = {}) const;
    // The toggle of the pause overlay under a canvas point, if any (of `count` toggles).
    static std::optional<size_t> pauseToggleAt(platform::Vec2 canvasPoint, size_t count);
    // Where toggle i is drawn: its centre and half size on the canvas.
    static platform::Vec2 pauseToggleCentre(size_t i);
    static constexpr platform::Vec2 kPauseToggleHalf{300, 70};
    // Colours of the overlay's toggles (on, off) and of their captions.
    static constexpr platform::Color kToggleOn{0.98f, 0.80f, 0.20f, 1};
    static constexpr platform::Color kToggleOff{0.62f, 0.62f, 0.66f, 1};
    static constexpr platform::Color kToggleInk{0.10f, 0.10f, 0.16f, 1};
    // The outline width of outlined text, in reference pixels.
    static constexpr float kOutlineWidth = 4;
    // A line of text centred at a canvas point, for overlays.
    void caption(UiBatch& batch, platform::Vec2 canvasPoint, const std::string& text, float size,
                 platform::Color c, bool shadow = true) const;

    // The colour an image is drawn in, given the button on its object (if any).
    static platform::Color imageColor(const platform::Image& image, const platform::Button* button);
    static float cornerRadius(std::string_view sprite, platform::Vec2 size);
    // The pictures the painter draws itself (none: a plain rectangle); the others go to
    // paintSprite first.
    static bool ownSprite(std::string_view sprite);

  private:
    void paintObject(const platform::GameObject& o, UiBatch& batch) const;
    void paintImage(const platform::Image& image, const platform::Button* button,
                    const platform::RectTransform::Placement& at, UiBatch& batch) const;
    void paintText(const platform::Text& text, const platform::RectTransform::Placement& at,
                   UiBatch& batch) const;

    const FontAtlas& font_;
};

}  // namespace platform::window
