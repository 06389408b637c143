/*
 * Collects shapes and glyphs as a flat list of triangles in window pixels. Each drawing call fills
 * a style vertex with what stays the same over the primitive, maps its corners with toWindow() and
 * passes both to push(). begin() has to come first in a frame: it drops the old vertices and sets
 * the window size and scale that the rest relies on.
 */
#include "platform/window/UiBatch.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/ui/Canvas.h"

namespace platform::window {

using platform::Color;
using platform::Vec2;

namespace {

constexpr float kInside = 1e6f;  // half size of a shape that covers everything (triangles)

UiVertex styleOf(Color c, UiClip clip) {
    // Zeroed fields make a plain shape the default kind; text() and sector() change the kind
    // afterwards.
    UiVertex v{};
    v.r = c.r;
    v.g = c.g;
    v.b = c.b;
    v.a = c.a;
    v.fill = 1;
    v.clipX0 = clip.x0;
    v.clipY0 = clip.y0;
    v.clipX1 = clip.x1;
    v.clipY1 = clip.y1;
    return v;
}

}  // namespace

void UiBatch::begin(Vec2 windowSize) {
    vertices_.clear();
    window_ = windowSize;
    scale_ = platform::Canvas::scaleFactor(windowSize);
}

Vec2 UiBatch::toWindow(const Frame& f, Vec2 local) const {
    return platform::Canvas::canvasToWindow(f.toCanvas(local), window_);
}

void UiBatch::push(Vec2 p, const UiVertex& style, Vec2 local) {
    UiVertex v = style;
    v.x = p.x;
    v.y = p.y;
    v.localX = local.x;
    v.localY = local.y;
    vertices_.push_back(v);
}

void UiBatch::shape(const Frame& f, Vec2 center, Vec2 half, float radius, Color c, float degrees,
                    UiClip clip) {
    // Empty shapes are dropped here, so callers may pass an inset that has shrunk to zero.
    if (c.a <= 0.003f || half.x <= 0 || half.y <= 0) return;
    // Window pixels per frame unit along each axis. A frame collapsed in one direction would
    // divide by zero in the margin below.
    float sx = f.axisX.length() * scale_, sy = f.axisY.length() * scale_;
    if (sx <= 0 || sy <= 0) return;
    float a = degrees * platform::Mathf::Deg2Rad;
    Vec2 ax{std::cos(a), std::sin(a)}, ay{-std::sin(a), std::cos(a)};
    UiVertex style = styleOf(c, clip);
    style.halfX = half.x * sx;
    style.halfY = half.y * sy;
    // Capped before scaling and scaled by the smaller factor, so the corner fits under uneven
    // scaling: radius 40 on the half size {100, 20} becomes 20, and with scales 2 and 1.5 it ends
    // as 30.
    style.radius = std::min(radius, std::min(half.x, half.y)) * std::min(sx, sy);
    // One pixel of margin so the smoothed edge is not cut off.
    float mx = half.x + 1.5f / sx, my = half.y + 1.5f / sy;
    Vec2 corners[4] = {{-mx, -my}, {mx, -my}, {mx, my}, {-mx, my}};
    Vec2 window[4], local[4];
    // Only the window positions are turned. The local ones stay along the shape's own axes, so the
    // distance shading works on an upright rectangle at any angle.
    for (int i = 0; i < 4; ++i) {
        window[i] = toWindow(f, center + ax * corners[i].x + ay * corners[i].y);
        local[i] = {corners[i].x * sx, corners[i].y * sy};
    }
    for (int i : {0, 1, 2, 0, 2, 3}) push(window[i], style, local[i]);
}

void UiBatch::circle(const Frame& f, Vec2 center, float radius, Color c, UiClip clip) {
    shape(f, center, {radius, radius}, radius, c, 0, clip);
}

void UiBatch::sector(const Frame& f, Vec2 center, Vec2 half, float radius, float fill, Color c) {
    // shape() adds six vertices or none, and starting from the old count is right in both cases.
    size_t first = vertices_.size();
    shape(f, center, half, radius, c);
    for (size_t i = first; i < vertices_.size(); ++i) {
        vertices_[i].kind = 2;
        vertices_[i].fill = std::clamp(fill, 0.0f, 1.0f);
    }
}

void UiBatch::triangle(const Frame& f, Vec2 a, Vec2 b, Vec2 c, Color col, UiClip clip) {
    if (col.a <= 0.003f) return;
    UiVertex style = styleOf(col, clip);
    // With a huge half size and a local position of zero, every point counts as deep inside, so
    // the rounded-rectangle shading cuts nothing off the triangle.
    style.halfX = style.halfY = kInside;
    for (Vec2 p : {a, b, c}) push(toWindow(f, p), style, {0, 0});
}

void UiBatch::text(const Frame& f, Vec2 rectMin, const TextBlock& block, Color c) {
    if (c.a <= 0.003f) return;
    UiVertex style = styleOf(c, {});
    style.kind = 1;
    for (const PlacedGlyph& g : block.glyphs) {
        Vec2 p[4] = {toWindow(f, rectMin + Vec2{g.x0, g.y0}), toWindow(f, rectMin + Vec2{g.x1, g.y0}),
                     toWindow(f, rectMin + Vec2{g.x1, g.y1}), toWindow(f, rectMin + Vec2{g.x0, g.y1})};
        // The corners start at the bottom left, whereas v0 belongs to the glyph's top, so v1 comes
        // first.
        float uv[4][2] = {{g.u0, g.v1}, {g.u1, g.v1}, {g.u1, g.v0}, {g.u0, g.v0}};
        for (int i : {0, 1, 2, 0, 2, 3}) {
            UiVertex v = style;
            v.u = uv[i][0];
            v.v = uv[i][1];
            push(p[i], v, {0, 0});
        }
    }
}

UiClip UiBatch::clipOf(const Frame& f, Vec2 min, Vec2 max) const {
    Vec2 corners[4] = {toWindow(f, min), toWindow(f, {max.x, min.y}), toWindow(f, max),
                       toWindow(f, {min.x, max.y})};
    // Starts inside out, so the first corner sets all four bounds. All corners are needed because
    // the mapping flips y and a frame may turn the rect; the result is the upright box around
    // them.
    UiClip c{1e9f, 1e9f, -1e9f, -1e9f};
    for (Vec2 p : corners) {
        c.x0 = std::min(c.x0, p.x);
        c.y0 = std::min(c.y0, p.y);
        c.x1 = std::max(c.x1, p.x);
        c.y1 = std::max(c.y1, p.y);
    }
    return c;
}

}  // namespace platform::window
