#pragma once
// The 2-D vertices of one frame's user interface, in window pixels (origin top-left, y down),
// drawn in the order they were added by UiRenderer.
//
// Everything is placed through a RectTransform::Frame, a widget's mapping from its own
// reference pixels to canvas space, and then from the canvas to the window (letterboxed, see
// Canvas). Shapes are rounded rectangles (a circle is one whose radius is half its size)
// shaded by a signed distance in the fragment shader, so their edges stay smooth at every
// window size; a shape may be clipped to a window-space box (the fill of an image) or cut to
// a clockwise sector from the top (a radial fill).
#include <vector>

#include "platform/math/Vec.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/TextLayout.h"

namespace platform::window {

struct UiVertex {
    float x, y;            // window pixels
    float u, v;            // atlas coordinates of a glyph
    float localX, localY;  // position relative to the shape's centre, window pixels along its axes
    float halfX, halfY;    // the shape's half size, window pixels
    float radius;          // corner radius, window pixels
    float fill;            // sector drawn, 0..1 (radial fills)
    float kind;            // 0 shape, 1 glyph, 2 sector of a shape
    float r, g, b, a;
    float clipX0, clipY0, clipX1, clipY1;  // window-space box outside which nothing shows
};

// A window-space clip box; the default lets everything through.
struct UiClip {
    float x0 = -1e9f, y0 = -1e9f, x1 = 1e9f, y1 = 1e9f;
};

class UiBatch {
  public:
    using Frame = platform::RectTransform::Frame;

    void begin(platform::Vec2 windowSize);
    platform::Vec2 windowSize() const { return window_; }
    float canvasScale() const { return scale_; }

    // A rounded rectangle centred at `center` with half extents `half`, in the frame's
    // reference pixels, turned by `degrees` (counter-clockwise) inside the frame.
    void shape(const Frame& f, platform::Vec2 center, platform::Vec2 half, float radius, platform::Color c,
               float degrees = 0, UiClip clip = {});
    void circle(const Frame& f, platform::Vec2 center, float radius, platform::Color c, UiClip clip = {});
    // A sector of a rounded rectangle: the fraction `fill` clockwise from 12 o'clock.
    void sector(const Frame& f, platform::Vec2 center, platform::Vec2 half, float radius, float fill,
                platform::Color c);
    void triangle(const Frame& f, platform::Vec2 a, platform::Vec2 b, platform::Vec2 c, platform::Color col,
                  UiClip clip = {});
    // A laid-out text block whose rect starts at `rectMin` in the frame.
    void text(const Frame& f, platform::Vec2 rectMin, const TextBlock& block, platform::Color c);

    // Window-space box of a part of a widget's rect (for fills).
    UiClip clipOf(const Frame& f, platform::Vec2 min, platform::Vec2 max) const;
    platform::Vec2 toWindow(const Frame& f, platform::Vec2 local) const;

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    size_t triangles() const { return vertices_.size() / 3; }

  private:
    void push(platform::Vec2 p, const UiVertex& style, platform::Vec2 local);

    std::vector<UiVertex> vertices_;
    platform::Vec2 window_{};
    float scale_ = 1;
};

}  // namespace platform::window
