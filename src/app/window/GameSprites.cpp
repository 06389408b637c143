/*
 * Draws named pictures by stacking flat shapes in the batch, back to front, so each later shape
 * covers the earlier ones. The paint method tests the box's sprite name against its own names in
 * turn, draws the first match and returns true. A name it does not know goes on to
 * StandingsSprites, whose answer becomes the result. Places and sizes are mostly fractions of the
 * box, with y growing upwards from its lower edge. No state is kept between calls.
 */
#include "app/window/GameSprites.h"

#include <algorithm>

#include "app/window/FormIcons.h"
#include "app/window/StandingsSprites.h"

namespace app::window {

using platform::Color;
using platform::Vec2;
using platform::window::UiBatch;
using platform::window::UiPainter;

namespace {

// A string shorter than the prefix is simply unequal, since substr cuts its count to what is
// there: "form" against "form:" compares "form" and gives false.
bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// Moves each channel the share k of its way to white and keeps alpha: 0.6 with k 0.25 becomes 0.7.
Color lighten(Color c, float k) {
    return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}

}  // namespace

bool GameSprites::paint(UiBatch& batch, const UiPainter::SpriteBox& box) {
    const Vec2 min = box.min, size = box.size;
    const Color c = box.color;
    // The text after the colon is not read, so every "unlock:" name gives the same head and
    // shoulders.
    if (startsWith(box.sprite, "unlock:")) {
        float w = size.x, h = size.y;
        // The head takes its radius from the shorter side so that it fits a narrow box, while the
        // body stretches with both sides.
        batch.circle(box.frame, min + Vec2{0.5f * w, 0.72f * h}, 0.16f * std::min(w, h), c, box.clip);
        batch.shape(box.frame, min + Vec2{0.5f * w, 0.28f * h}, {0.3f * w, 0.26f * h}, 0.22f * w, c, 0,
                    box.clip);
        return true;
    }
    if (box.sprite == "splash") {
        // The opening picture: sky, a road running into the distance, a racer on it.
        const float w = size.x, h = size.y;
        batch.shape(box.frame, min + Vec2{0.5f * w, 0.5f * h}, size * 0.5f, 0, c, 0, box.clip);
        // The ground reaches from the lower edge to 0.56 h, the height at which the road's
        // triangle comes to its point.
        batch.shape(box.frame, min + Vec2{0.5f * w, 0.28f * h}, {0.5f * w, 0.28f * h}, 0,
                    {0.35f, 0.62f, 0.32f, c.a}, 0, box.clip);
        batch.circle(box.frame, min + Vec2{0.78f * w, 0.86f * h}, 0.07f * w, {1, 0.85f, 0.45f, 1}, box.clip);
        batch.triangle(box.frame, min + Vec2{0.06f * w, 0}, min + Vec2{0.94f * w, 0},
                       min + Vec2{0.5f * w, 0.56f * h}, {0.28f, 0.30f, 0.34f, 1}, box.clip);
        // The lane marks shrink as they climb: t runs from 0 to 0.8, so the last one sits at 0.408
        // h with a fifth of the first one's size.
        for (int i = 0; i < 5; ++i) {
            const float t = static_cast<float>(i) / 5.0f;
            batch.shape(box.frame, min + Vec2{0.5f * w, (0.04f + 0.46f * t) * h},
                        {0.012f * w * (1 - t), 0.03f * h * (1 - t)}, 0, {1, 1, 1, 0.9f}, 0, box.clip);
        }
        const Vec2 car = min + Vec2{0.5f * w, 0.22f * h};
        batch.shape(box.frame, car, {0.16f * w, 0.05f * h}, 0.04f * w, {0.95f, 0.30f, 0.20f, 1}, 0, box.clip);
        batch.shape(box.frame, car + Vec2{0, 0.06f * h}, {0.09f * w, 0.03f * h}, 0.03f * w,
                    {0.75f, 0.85f, 0.95f, 1}, 0, box.clip);
        // The wheels are centred on the body's lower edge and drawn last, so they overlap it.
        for (float side : {-1.0f, 1.0f})
            batch.circle(box.frame, car + Vec2{side * 0.11f * w, -0.05f * h}, 0.035f * w,
                         {0.1f, 0.1f, 0.12f, 1}, box.clip);
        return true;
    }
    if (startsWith(box.sprite, "tickbox:")) {
        const Vec2 c0 = min + size * 0.5f, half = size * 0.5f;
        batch.shape(box.frame, c0, half, 0.18f * size.x, {0.15f, 0.17f, 0.25f, c.a}, 0, box.clip);
        // The inset is a fixed 10 units, so the dark border keeps its width at any size; the box
        // must be more than 20 across.
        batch.shape(box.frame, c0, half - Vec2{10, 10}, 0.14f * size.x, {1, 1, 1, c.a}, 0, box.clip);
        // Only the exact name "tickbox:on" gets a tick; any other ending shows the empty box.
        if (box.sprite == "tickbox:on") {
            const Color ink{0.20f, 0.65f, 0.30f, c.a};
            // The short bar slopes down to the right and the long one up from there, so their
            // lower ends meet as the corner of the tick.
            batch.shape(box.frame, c0 + Vec2{-0.14f * size.x, -0.04f * size.y},
                        {0.16f * size.x, 0.05f * size.y}, 0.03f * size.x, ink, -45, box.clip);
            batch.shape(box.frame, c0 + Vec2{0.1f * size.x, 0.04f * size.y}, {0.28f * size.x, 0.05f * size.y},
                        0.03f * size.x, ink, 50, box.clip);
        }
        return true;
    }
    if (box.sprite == "hud:pause") {
        // The pause button: a yellow button with the two bars of pause in dark ink.
        const Vec2 c0 = min + size * 0.5f, half = size * 0.5f;
        batch.shape(box.frame, c0, half, UiPainter::cornerRadius("button", size), c, 0, box.clip);
        const Color ink{0.10f, 0.10f, 0.16f, c.a};
        // Each bar spans 0.08 to 0.24 of the width from the middle, which leaves a gap as wide as
        // one bar.
        for (float side : {-1.0f, 1.0f})
            batch.shape(box.frame, c0 + Vec2{side * 0.16f * size.x, 0}, {0.08f * size.x, 0.26f * size.y},
                        0.03f * size.x, ink, 0, box.clip);
        return true;
    }
    if (startsWith(box.sprite, FormIcons::kSpritePrefix)) {
        const Vec2 c0 = min + size * 0.5f, half = size * 0.5f;
        const float radius = UiPainter::cornerRadius("button", size);
        batch.shape(box.frame, c0, half, radius, c, 0, box.clip);
        batch.shape(box.frame, c0, {half.x - 8, half.y - 8}, radius * 0.75f, lighten(c, 0.25f), 0, box.clip);
        Color ink{0.13f, 0.13f, 0.18f, c.a};
        // The background must be the same lightened colour as the inner face just drawn, or the
        // icon's cut-outs would show as patches.
        FormIcons::draw(batch, box.frame, c0, std::min(size.x, size.y) * 0.74f,
                        box.sprite.substr(FormIcons::kSpritePrefix.size()), ink, lighten(c, 0.25f));
        return true;
    }
    return StandingsSprites::paint(batch, box);
}

}  // namespace app::window
