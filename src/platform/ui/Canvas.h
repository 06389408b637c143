#pragma once
// The root of a UI tree: the portrait reference canvas of 1080 × 1920 pixels, scaled to the
// window.
//
// Widgets under a canvas are laid out in reference pixels (see RectTransform). The window
// shows the whole reference canvas, scaled uniformly to fit and centred, with bars on the
// sides that do not match the portrait shape. Canvases are drawn in ascending
// `sortingOrder`, ties in hierarchy order; inside a canvas the widgets are drawn depth first
// in hierarchy order, so later widgets lie on top. A Canvas under another Canvas starts a
// new full-canvas rect but is drawn as part of the outer one.
#include "platform/core/Component.h"
#include "platform/math/Vec.h"

namespace platform {

class Canvas : public Component {
  public:
    static constexpr Vec2 kReferenceSize{1080, 1920};

    int sortingOrder = 0;

    // The uniform scale from reference pixels to window pixels.
    static float scaleFactor(Vec2 windowSize);
    // Window pixels (origin top-left, y down, as windows report pointers) to canvas space and
    // back. A window of zero area maps every point to the canvas centre.
    static Vec2 windowToCanvas(Vec2 windowPoint, Vec2 windowSize);
    static Vec2 canvasToWindow(Vec2 canvasPoint, Vec2 windowSize);
    // Whether a canvas point lies on the reference canvas (not on the side bars).
    static bool onReferenceCanvas(Vec2 canvasPoint);

    // The outermost Canvas of the object's UI tree, if any.
    static Canvas* rootOf(const GameObject& object);
};

}  // namespace platform
