/*
 * Translates a world's widgets into batch primitives and also draws captions and the pause
 * overlay. paint() follows the UI system's draw order, and within one object the image comes
 * first, then slider, joystick and text, so a label lands on its own background. Images, sliders
 * and texts go through their widget's frame, while joysticks, captions and the pause overlay use
 * canvas pixels. Nothing is kept between calls, so each frame's batch is built from the widgets'
 * current state.
 */
#include "platform/window/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace platform::window {

using platform::Color;
using platform::Vec2;
using Frame = platform::RectTransform::Frame;
using Placement = platform::RectTransform::Placement;

namespace {

Color shade(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// Moves each channel the share k of its way to white: 0.5 with k = 0.3 becomes 0.65, and 1 stays
// 1.
Color lighten(Color c, float k) {
    return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}

// A frame that scales the placement about its rect's centre.
Frame scaledAboutCentre(const Placement& at, float k) {
    // The origin makes up for the scaling so that the centre stays put: 100 scaled by 0.9 is 90,
    // and the offset of 10 brings it back to 100.
    Vec2 c = at.rectMin + at.rectSize * 0.5f;
    Frame inner;
    inner.origin = c * (1 - k);
    inner.axisX = {k, 0};
    inner.axisY = {0, k};
    return at.frame.then(inner);
}

// The offset is in the frame's own pixels, so shadows and outlines grow and shrink with their
// widget.
Frame shifted(const Frame& f, Vec2 by) {
    Frame inner;
    inner.origin = by;
    return f.then(inner);
}

// Insets of 14 and then 8 pixels leave the lightened plate visible as a ring between two plates of
// the card's colour, and a square turned by 45 degrees makes the diamond. An inset too large for
// the card becomes zero, which shape() skips.
void card(UiBatch& batch, const Frame& f, Vec2 c, Vec2 half, Color col, UiClip clip) {
    float r = UiPainter::cornerRadius("card", half * 2);
    batch.shape(f, c, half, r, col, 0, clip);
    Vec2 inset{std::max(0.0f, half.x - 14), std::max(0.0f, half.y - 14)};
    batch.shape(f, c, inset, r * 0.6f, lighten(col, 0.3f), 0, clip);
    batch.shape(f, c, {std::max(0.0f, inset.x - 8), std::max(0.0f, inset.y - 8)}, r * 0.5f, col, 0, clip);
    float d = std::min(half.x, half.y) * 0.32f;
    batch.shape(f, c, {d, d}, d * 0.2f, lighten(col, 0.45f), 45, clip);
}

}  // namespace

// Names in this list are drawn by paintImage() itself and are not offered to the paintSprite hook.
bool UiPainter::ownSprite(std::string_view sprite) {
    for (std::string_view own : {"", "panel", "button", "card", "circle", "knob", "dot"})
        if (sprite == own) return true;
    return false;
}

float UiPainter::cornerRadius(std::string_view sprite, Vec2 size) {
    // Half the shorter side is the largest radius that fits, and it turns a square into a circle.
    // A 200 x 60 button gets min(36, 30) = 30; names not matched below get square corners.
    float most = std::min(size.x, size.y) * 0.5f;
    if (sprite == "circle" || sprite == "knob" || sprite == "dot") return most;
    if (sprite == "panel") return std::min(48.0f, most);
    if (sprite == "button") return std::min(36.0f, most);
    if (sprite == "card") return std::min(28.0f, most);
    return 0;
}

Color UiPainter::imageColor(const platform::Image& image, const platform::Button* button) {
    Color c = image.color;
    if (!button) return c;
    // Tested before the pressed look, so a disabled button never shows as pressed. Channels are
    // squeezed into 0.2 to 0.75 and the alpha is lowered: opaque white becomes 0.75 grey at alpha
    // 0.7.
    if (!button->canPress()) return {c.r * 0.55f + 0.2f, c.g * 0.55f + 0.2f, c.b * 0.55f + 0.2f, c.a * 0.7f};
    if (button->pressedVisual) return shade(c, kPressedShade);
    return c;
}

void UiPainter::paint(const platform::World& world, UiBatch& batch) const {
    for (const platform::GameObject* o : platform::UiSystem::drawOrder(world)) paintObject(*o, batch);
}

void UiPainter::paintObject(const platform::GameObject& o, UiBatch& batch) const {
    std::optional<Placement> at = platform::RectTransform::placementOf(o);
    // Without a placement the whole object is skipped, its text included.
    if (!at) return;
    const auto* button = o.GetComponent<platform::Button>();
    if (const auto* image = o.GetComponent<platform::Image>(); image && image->enabled())
        paintImage(*image, button, *at, batch);
    if (const auto* slider = o.GetComponent<platform::Slider>(); slider && slider->enabled()) {
        Vec2 c = at->rectMin + at->rectSize * 0.5f, half = at->rectSize * 0.5f;
        float r = std::min(half.x, half.y);
        batch.shape(at->frame, c, half, r, {0, 0, 0, 0.35f});
        float t = slider->normalizedValue();
        if (t > 0) {
            Vec2 inset{std::max(0.0f, half.x - 6), std::max(0.0f, half.y - 6)};
            Vec2 lo = c - inset;
            Vec2 filled = slider->direction == platform::Slider::Direction::BottomToTop
                              ? Vec2{inset.x * 2, inset.y * 2 * t}
                              : Vec2{inset.x * 2 * t, inset.y * 2};
            // The fill is the full shape seen through a clip, not a shorter shape, so its rounded
            // end keeps its form at low values. With an inset area 200 wide, a value of 0.25 shows
            // the left 50 pixels.
            UiClip clip = batch.clipOf(at->frame, lo, lo + filled);
            batch.shape(at->frame, c, inset, std::min(inset.x, inset.y), slider->fillColor, 0, clip);
        }
    }
    if (const auto* stick = o.GetComponent<platform::Joystick>(); stick && stick->isActiveAndEnabled()) {
        const Frame canvas{};
        float range = stick->handleRange;
        // While held, the ring sits at the point pointerCenter() gives and the knob is moved by
        // direction times range, which puts it on the rim for a direction of length 1. At rest a
        // fainter pair marks the widget's centre, converted by toCanvas() because the circles are
        // drawn in canvas pixels.
        if (std::optional<Vec2> held = stick->pointerCenter()) {
            Vec2 d = stick->direction();
            batch.circle(canvas, *held, range, {1, 1, 1, 0.22f});
            batch.circle(canvas, *held + d * range, range * 0.45f, {1, 1, 1, 0.6f});
        } else {
            Vec2 c = at->frame.toCanvas(at->rectMin + at->rectSize * 0.5f);
            batch.circle(canvas, c, range, {1, 1, 1, 0.1f});
            batch.circle(canvas, c, range * 0.45f, {1, 1, 1, 0.25f});
        }
    }
    if (const auto* text = o.GetComponent<platform::Text>(); text && text->enabled())
        paintText(*text, *at, batch);
}

void UiPainter::paintImage(const platform::Image& image, const platform::Button* button,
                           const Placement& placed, UiBatch& batch) const {
    Color c = imageColor(image, button);
    if (c.a <= 0.003f) return;
    float fill = image.fillAmount;
    // Nothing is drawn at 0 or below. From 1 upwards both the sector and the clip are skipped and
    // the image is drawn whole.
    if (fill <= 0) return;
    // Shrinking the frame, not the rect, lets the clip and the corner radius follow the pressed
    // scale without further changes.
    Frame f = button && button->pressedVisual && button->canPress() ? scaledAboutCentre(placed, kPressedScale)
                                                                    : placed.frame;
    const Vec2 min = placed.rectMin, size = placed.rectSize;
    const Vec2 c0 = min + size * 0.5f, half = size * 0.5f;
    const std::string_view sprite = image.sprite;
    const float radius = cornerRadius(sprite, size);

    if (image.fillMethod == platform::Image::FillMethod::Radial360 && fill < 1) {
        batch.sector(f, c0, half, radius, fill, c);
        return;
    }
    // The default clip lets everything through and a partial fill narrows it from the rect's lower
    // left corner: 0.25 of a 200 x 80 image keeps the left 50 pixels, or the bottom 20 when
    // vertical.
    UiClip clip;
    if (fill < 1) {
        Vec2 cut = image.fillMethod == platform::Image::FillMethod::Vertical ? Vec2{size.x, size.y * fill}
                                                                             : Vec2{size.x * fill, size.y};
        clip = batch.clipOf(f, min, min + cut);
    }
    // The hook is called inside the condition. If it returns true the empty branch ends the chain;
    // if it is unset or returns false, the rounded rectangle is drawn instead.
    if (sprite == "card") {
        card(batch, f, c0, half, c, clip);
    } else if (!ownSprite(sprite) && paintSprite &&
               paintSprite(batch, SpriteBox{f, min, size, sprite, c, clip})) {
    } else {
        batch.shape(f, c0, half, radius, c, 0, clip);
    }
}

void UiPainter::paintText(const platform::Text& text, const Placement& at, UiBatch& batch) const {
    TextBlock block = TextLayout::layout(font_, text.runs(), at.rectSize, text.align);
    if (block.glyphs.empty()) return;
    Color c = text.color;
    if (text.outline.a > 0) {
        // Eight copies round the glyphs make the outline; the text goes on top.
        const float w = kOutlineWidth;
        // Multiplied by the text's own alpha, so outline and text fade together.
        const Color o{text.outline.r, text.outline.g, text.outline.b, text.outline.a * c.a};
        // The diagonal copies use 0.7 of the width on each axis, a distance of about 0.99 of it,
        // so the outline is nearly even all round.
        for (Vec2 d : {Vec2{-w, 0}, Vec2{w, 0}, Vec2{0, -w}, Vec2{0, w}, Vec2{-w * 0.7f, -w * 0.7f},
                       Vec2{w * 0.7f, -w * 0.7f}, Vec2{-w * 0.7f, w * 0.7f}, Vec2{w * 0.7f, w * 0.7f}})
            batch.text(shifted(at.frame, d), at.rectMin, block, o);
    } else {
        // Green weighs most and blue least: white gives 1 and gets a shadow, pure red gives 0.3
        // and gets none.
        float luminance = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
        if (luminance > 0.55f)
            batch.text(shifted(at.frame, {3, -3}), at.rectMin, block, {0, 0, 0, 0.45f * c.a});
    }
    batch.text(at.frame, at.rectMin, block, c);
}

void UiPainter::caption(UiBatch& batch, Vec2 point, const std::string& text, float size, Color c,
                        bool shadow) const {
    TextBlock block = TextLayout::layout(font_, {{text, size}}, {0, 0}, platform::Text::Align::Center);
    const Frame canvas{};
    if (shadow) batch.text(shifted(canvas, {3, -3}), point, block, {0, 0, 0, 0.5f * c.a});
    batch.text(canvas, point, block, c);
}

Vec2 UiPainter::pauseToggleCentre(size_t i) {
    // The rows lie 110, 280 and 450 below the canvas's middle, and so on in steps of 170.
    return platform::Canvas::kReferenceSize * 0.5f + Vec2{0, -110 - 170.0f * static_cast<float>(i)};
}

std::optional<size_t> UiPainter::pauseToggleAt(Vec2 p, size_t count) {
    // Edges count as hits. The count must be the number of toggles painted, or places with no
    // toggle would answer.
    for (size_t i = 0; i < count; ++i) {
        Vec2 d = p - pauseToggleCentre(i);
        if (std::fabs(d.x) <= kPauseToggleHalf.x && std::fabs(d.y) <= kPauseToggleHalf.y) return i;
    }
    return std::nullopt;
}

void UiPainter::paintPaused(UiBatch& batch, const std::vector<PauseToggleView>& toggles) const {
    const Frame canvas{};
    Vec2 mid = platform::Canvas::kReferenceSize * 0.5f;
    batch.shape(canvas, mid, {6000, 6000}, 0, {0, 0, 0, 0.55f});
    // An opaque card: the overlay's words never stand on the game behind.
    const float hintY = toggles.empty() ? -70 : pauseToggleCentre(toggles.size() - 1).y - mid.y - 130;
    // These are offsets from the canvas's middle, and the card grows with its toggles: with two,
    // the last lies at -280, the hint at -410 and the bottom at -480, which makes the card 750
    // high.
    const float top = 270, bottom = hintY - 70;
    batch.shape(canvas, mid + Vec2{0, (top + bottom) * 0.5f}, {420, (top - bottom) * 0.5f}, 48,
                {0.1f, 0.12f, 0.2f, 1});
    batch.shape(canvas, mid + Vec2{-40, 170}, {14, 44}, 6, {1, 1, 1, 1});
    batch.shape(canvas, mid + Vec2{40, 170}, {14, 44}, 6, {1, 1, 1, 1});
    caption(batch, mid + Vec2{0, 50}, "Paused", 110, {1, 1, 1, 1});
    for (size_t i = 0; i < toggles.size(); ++i) {
        const Vec2 c = pauseToggleCentre(i);
        batch.shape(canvas, c, kPauseToggleHalf, 36, toggles[i].on ? kToggleOn : kToggleOff);
        caption(batch, c, toggles[i].label + (toggles[i].on ? ": on" : ": off"), 56, kToggleInk, false);
    }
    caption(batch, mid + Vec2{0, hintY}, "Press P or tap to go on", 44, {0.85f, 0.9f, 1, 1});
}

}  // namespace platform::window
