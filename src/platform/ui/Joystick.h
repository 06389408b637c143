#pragma once
// An on-screen joystick: a 2-D direction whose x is the horizontal and y the vertical
// deflection, each within -1..1, and zero while the stick is released.
//
// Input reaches it in two ways: pointer events through UiSystem (a pointer that goes down
// inside the joystick's rect takes the stick; dragging deflects it by the offset from the
// stick's centre over `handleRange`, limited to the unit circle as a real stick's handle is;
// lifting the pointer releases it), or setDirection from autoplay. A stick that is hidden or
// disabled reads zero and lets go of its pointer.
#include <optional>

#include "platform/core/Component.h"
#include "platform/math/Vec.h"

namespace platform {

class Joystick : public Component {
  public:
    float handleRange = 100;  // reference pixels from the centre to full deflection
    float deadZone = 0;       // deflections shorter than this read as zero
    bool floating = true;     // the centre jumps to where the pointer goes down

    Joystick() = default;
    // A copy starts released.
    Joystick(const Joystick& o)
        : Component(o), handleRange(o.handleRange), deadZone(o.deadZone), floating(o.floating) {}

    Vec2 direction() const;
    bool held() const { return held_; }
    // Each axis clamped to -1..1 (a NaN axis reads 0); ignored while hidden or disabled.
    void setDirection(Vec2 d);
    void release();

    // Pointer input, in canvas space.
    void pointerDown(Vec2 canvasPoint);
    void pointerDrag(Vec2 canvasPoint);
    // Canvas point of the stick's centre while a pointer holds it.
    std::optional<Vec2> pointerCenter() const;

    void OnDisable() override { release(); }

  private:
    Vec2 direction_{};
    bool held_ = false;
    std::optional<Vec2> center_;
};

}  // namespace platform
