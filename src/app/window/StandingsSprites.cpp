/*
 * Draws the pictures of the standings and rewards from flat shapes, one helper for each kind of
 * picture. The paint method picks the helper by the exact sprite name, and only a name that
 * matches none of the fixed ones is looked up among the character pictures. The helpers take their
 * colours from the box's colour, by shading, lightening or tinting it, so one picture serves in
 * many colours. They draw back to front and keep no state.
 */
#include "app/window/StandingsSprites.h"

#include <algorithm>
#include <cmath>

#include "standings/CharacterPictures.h"

namespace app::window {

using platform::Color;
using platform::Vec2;
using platform::window::UiBatch;
using platform::window::UiClip;
using platform::window::UiPainter;
using Frame = UiBatch::Frame;

namespace {

Color lighten(Color c, float k) {
    return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}

// Scales the colour towards black and keeps alpha, so a shaded edge is as see-through as its face.
Color shade(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// Multiplies alpha too: a white, opaque box colour leaves the base as it is, and one with alpha
// 0.5 halves the base's alpha.
Color tint(Color base, Color by) {
    return {base.r * by.r, base.g * by.g, base.b * by.b, base.a * by.a};
}

void capsule(UiBatch& b, const UiPainter::SpriteBox& box) {
    const Vec2 half = box.size * 0.5f;
    // Rounding by half the shorter side turns the ends into half circles: a 200 by 40 box gets
    // radius 20.
    b.shape(box.frame, box.min + half, half, std::min(half.x, half.y), box.color, 0, box.clip);
}

void row(UiBatch& b, const UiPainter::SpriteBox& box, bool player) {
    const Vec2 half = box.size * 0.5f, c = box.min + half;
    // The radius stops at 30 for tall rows and falls to half the shorter side for small ones, so a
    // row 40 high gets 20.
    const float r = std::min(30.0f, std::min(half.x, half.y));
    const Color face = player ? tint({0.30f, 0.80f, 0.42f, 1}, box.color) : box.color;
    // The darker copy lies 6 units lower and is drawn first, so only a strip of it shows, as the
    // row's lower edge.
    b.shape(box.frame, c + Vec2{0, -6}, half, r, shade(face, 0.7f), 0, box.clip);
    b.shape(box.frame, c, half, r, face, 0, box.clip);
    b.shape(box.frame, c + Vec2{0, half.y * 0.35f}, {half.x - 14, half.y * 0.4f}, r * 0.6f,
            lighten(face, 0.25f), 0, box.clip);
    // The player's glow is drawn over the finished row, so it brightens the face as well as
    // reaching 6 units past it.
    if (player)
        b.shape(box.frame, c, {half.x + 6, half.y + 6}, r + 6, {1, 1, 1, 0.25f * box.color.a}, 0, box.clip);
}

void trophy(UiBatch& b, const UiPainter::SpriteBox& box) {
    const float w = box.size.x, h = box.size.y;
    const Vec2 m = box.min;
    const Color gold = box.color, dark = shade(box.color, 0.75f);
    b.shape(box.frame, m + Vec2{0.5f * w, 0.08f * h}, {0.3f * w, 0.07f * h}, 0.04f * w, dark, 0, box.clip);
    b.shape(box.frame, m + Vec2{0.5f * w, 0.24f * h}, {0.07f * w, 0.12f * h}, 0.03f * w, gold, 0, box.clip);
    // The handles come before the bowl, which covers their inner parts: the left one spans 0.09 w
    // to 0.35 w and the bowl starts at 0.22 w.
    b.circle(box.frame, m + Vec2{0.22f * w, 0.68f * h}, 0.13f * w, dark, box.clip);
    b.circle(box.frame, m + Vec2{0.78f * w, 0.68f * h}, 0.13f * w, dark, box.clip);
    b.shape(box.frame, m + Vec2{0.5f * w, 0.62f * h}, {0.28f * w, 0.3f * h}, 0.22f * w, gold, 0, box.clip);
    b.shape(box.frame, m + Vec2{0.42f * w, 0.7f * h}, {0.05f * w, 0.16f * h}, 0.04f * w, lighten(gold, 0.5f),
            0, box.clip);
}

// A half disc on the rect's bottom edge, as wide as the rect, with a rim.
void dial(UiBatch& b, const UiPainter::SpriteBox& box) {
    const Vec2 foot = box.min + Vec2{box.size.x * 0.5f, 0};
    // The smaller limit wins so that the disc fits the rect: a 400 by 150 box gives radius 150,
    // not 200.
    const float r = std::min(box.size.x * 0.5f, box.size.y);
    // The circles are centred on the lower edge, so clipping to the rect is what cuts them to half
    // discs.
    UiClip upper = b.clipOf(box.frame, box.min, box.min + box.size);
    // This clip is passed in place of the box's own, so the two must be intersected, or the dial
    // would show outside the area the box is limited to.
    upper = {std::max(upper.x0, box.clip.x0), std::max(upper.y0, box.clip.y0),
             std::min(upper.x1, box.clip.x1), std::min(upper.y1, box.clip.y1)};
    b.circle(box.frame, foot, r, lighten(box.color, 0.25f), upper);
    b.circle(box.frame, foot, r - 10, box.color, upper);
    b.circle(box.frame, foot, r * 0.35f, lighten(box.color, 0.1f), upper);
}

void zone(UiBatch& b, const UiPainter::SpriteBox& box) {
    const Vec2 half = box.size * 0.5f, c = box.min + half;
    b.shape(box.frame, c, half, 16, shade(box.color, 0.8f), 0, box.clip);
    b.shape(box.frame, c, {half.x - 5, half.y - 5}, 12, box.color, 0, box.clip);
}

void needle(UiBatch& b, const UiPainter::SpriteBox& box) {
    const float w = box.size.x, h = box.size.y;
    const Vec2 m = box.min;
    b.triangle(box.frame, m, m + Vec2{w, 0}, m + Vec2{0.5f * w, h}, box.color, box.clip);
    // At 0.8 h the needle is only 0.2 w wide while this base is 0.5 w, so the red tip stands out
    // as an arrowhead.
    b.triangle(box.frame, m + Vec2{0.25f * w, 0.8f * h}, m + Vec2{0.75f * w, 0.8f * h}, m + Vec2{0.5f * w, h},
               {0.92f, 0.22f, 0.25f, box.color.a}, box.clip);
}

void cash(UiBatch& b, const UiPainter::SpriteBox& box) {
    const float w = box.size.x, h = box.size.y;
    // The notes are drawn from the lowest up, with centres at 0.25 h, 0.47 h and 0.69 h. Each
    // reaches 0.16 h either way, so each overlaps the one before.
    for (int i = 0; i < 3; ++i) {
        const Vec2 c = box.min + Vec2{0.5f * w + 6.0f * static_cast<float>(i),
                                      (0.25f + 0.22f * static_cast<float>(i)) * h};
        b.shape(box.frame, c, {0.42f * w, 0.16f * h}, 8, shade(box.color, 0.75f), 0, box.clip);
        b.shape(box.frame, c, {0.38f * w, 0.12f * h}, 6, box.color, 0, box.clip);
        b.circle(box.frame, c, 0.09f * h, lighten(box.color, 0.45f), box.clip);
    }
}

void cardFace(UiBatch& b, const UiPainter::SpriteBox& box) {
    const Vec2 half = box.size * 0.5f, c = box.min + half;
    b.shape(box.frame, c + Vec2{0, -8}, half, 28, {0, 0, 0, 0.3f * box.color.a}, 0, box.clip);
    b.shape(box.frame, c, half, 28, box.color, 0, box.clip);
    // Raising the panel by 60 after taking 110 off its half height leaves 50 units free above it
    // and 170 below. The card must be more than 60 wide and 220 high for the panel to have any
    // size.
    b.shape(box.frame, c + Vec2{0, 60}, {half.x - 30, half.y - 110}, 22, shade(box.color, 0.88f), 0,
            box.clip);
}

// A racer in its suit, facing the player: legs, body with belt, arms, head in a helmet.
void character(UiBatch& b, const UiPainter::SpriteBox& box, const standings::CharacterPicture& pic) {
    // Widths and radii follow the shorter side and heights follow h, so a wide box does not
    // broaden the figure: at 300 by 200 each leg is 18 units from the middle.
    const float w = box.size.x, h = box.size.y, u = std::min(w, h);
    const Vec2 m = box.min + Vec2{0.5f * w, 0};
    auto at = [&](float x, float y) { return m + Vec2{x * u, y * h}; };
    const Color body = tint(pic.body, box.color), accent = tint(pic.accent, box.color);
    const Color skin = tint({0.98f, 0.84f, 0.70f, 1}, box.color),
                visor = tint({0.12f, 0.14f, 0.22f, 1}, box.color);
    b.circle(box.frame, at(0, 0.52f), 0.48f * u, tint({1, 1, 1, 0.5f}, lighten(body, 0.7f)), box.clip);
    b.shape(box.frame, at(-0.09f, 0.14f), {0.06f * u, 0.12f * h}, 0.05f * u, accent, 0, box.clip);
    b.shape(box.frame, at(0.09f, 0.14f), {0.06f * u, 0.12f * h}, 0.05f * u, accent, 0, box.clip);
    // The arms are drawn before the body, which hides their inner edges; the mirrored angles swing
    // the hands outwards.
    b.shape(box.frame, at(-0.24f, 0.42f), {0.05f * u, 0.14f * h}, 0.05f * u, body, -12, box.clip);
    b.shape(box.frame, at(0.24f, 0.42f), {0.05f * u, 0.14f * h}, 0.05f * u, body, 12, box.clip);
    b.shape(box.frame, at(0, 0.42f), {0.18f * u, 0.17f * h}, 0.08f * u, body, 0, box.clip);
    b.shape(box.frame, at(0, 0.3f), {0.18f * u, 0.025f * h}, 0.01f * u, accent, 0, box.clip);
    b.shape(box.frame, at(0, 0.5f), {0.05f * u, 0.06f * h}, 0.02f * u, lighten(body, 0.4f), 0, box.clip);
    b.circle(box.frame, at(0, 0.72f), 0.15f * u, accent, box.clip);
    // The face is smaller and slightly lower than the helmet's circle, so the rim left around it
    // is thickest at the top.
    b.circle(box.frame, at(0, 0.7f), 0.11f * u, skin, box.clip);
    b.shape(box.frame, at(0, 0.73f), {0.12f * u, 0.03f * h}, 0.02f * u, visor, 0, box.clip);
}

}  // namespace

bool StandingsSprites::paint(UiBatch& batch, const UiPainter::SpriteBox& box) {
    const std::string_view s = box.sprite;
    if (s == "bar" || s == "lane") {
        capsule(batch, box);
    } else if (s == "leader:row" || s == "leader:you") {
        row(batch, box, s == "leader:you");
    } else if (s == "trophy") {
        trophy(batch, box);
    } else if (s == "dial") {
        dial(batch, box);
    } else if (s == "dial:zone") {
        zone(batch, box);
    } else if (s == "needle") {
        needle(batch, box);
    } else if (s == "reward:cash") {
        cash(batch, box);
    } else if (s == "card:front") {
        cardFace(batch, box);
    } else if (const standings::CharacterPicture* pic = standings::characterPicture(s)) {
        character(batch, box, *pic);
    } else {
        // Nothing has been drawn by this point, so the caller is free to have the name painted
        // some other way.
        return false;
    }
    return true;
}

}  // namespace app::window
