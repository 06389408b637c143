#pragma once
// The rectangle of a UI widget in canvas space.
//
// Canvas space is the portrait reference canvas: x right, y up, (0, 0) at the bottom-left
// corner and Canvas::kReferenceSize at the top-right, in reference pixels.
//
// A rect keeps only its layout data (anchor, size, pivot); where it sits, how large it is
// drawn and how it is turned come from its object's transform, so the tweens that move,
// scale and rotate scene objects work on widgets unchanged:
//   - the pivot point sits at transform().localPosition() (x, y) measured from the anchor
//     point of the parent rect (anchor (0, 0) is the parent's bottom-left, (1, 1) its
//     top-right corner);
//   - the rect is scaled by the local scale and turned by the local rotation around its
//     pivot; a 3-D rotation is seen flat on the screen, so a card turned by (0, 90, 0)
//     shrinks to a line and can no longer be hit.
// The parent rect is that of the nearest ancestor with a RectTransform or a Canvas. A plain
// object between two widgets passes its parent's rect on, applying its own transform around
// the parent's pivot. A Canvas always covers the whole reference canvas.
#include <array>
#include <optional>

#include "platform/core/Component.h"
#include "platform/math/Vec.h"

namespace platform {

class RectTransform : public Component {
  public:
    Vec2 anchor{0.5f, 0.5f};
    Vec2 size{100, 100};
    Vec2 pivot{0.5f, 0.5f};

    // Local-to-canvas mapping of a rect's own coordinates (origin at its pivot, reference
    // pixels, turned and scaled with it).
    struct Frame {
        Vec2 origin{};
        Vec2 axisX{1, 0};
        Vec2 axisY{0, 1};

        Vec2 toCanvas(Vec2 local) const { return origin + axisX * local.x + axisY * local.y; }
        // Canvas point to local coordinates; none when the frame is squashed flat.
        std::optional<Vec2> toLocal(Vec2 canvasPoint) const;
        Frame then(const Frame& inner) const;  // this ∘ inner
    };

    // Placement of an object's rect: its frame and its rectangle in that frame's coordinates.
    struct Placement {
        Frame frame;
        Vec2 rectMin;
        Vec2 rectSize;
    };

    // Position of the pivot relative to the parent's anchor point (the local position's x, y).
    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);

    // None when the object is not under a Canvas.
    std::optional<Placement> placement() const;
    // Canvas-space corners: bottom-left, top-left, top-right, bottom-right (all zero when the
    // object is not under a Canvas).
    std::array<Vec2, 4> corners() const;
    // Canvas-space centre of the rectangle.
    Vec2 center() const;
    bool onCanvas() const { return placement().has_value(); }
    // Whether a canvas point lies inside the rectangle (edges included).
    bool contains(Vec2 canvasPoint) const;

    // The placement of any object in a UI tree (with or without its own RectTransform).
    static std::optional<Placement> placementOf(const GameObject& object);
};

}  // namespace platform
