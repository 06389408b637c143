/*
 * Turns pointer positions or direct calls into a deflection. Pointer input ends in setDirection
 * too, so both sources share its clamp and its disabled check, and release() clears the deflection
 * and the centre together.
 */
#include "platform/ui/Joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace platform {

namespace {

float axis(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f);
}

}  // namespace

Vec2 Joystick::direction() const {
    if (!held_ || !isActiveAndEnabled()) return {};
    if (direction_.length() < deadZone) return {};
    return direction_;
}

void Joystick::setDirection(Vec2 d) {
    if (!isActiveAndEnabled()) {
        release();
        return;
    }
    direction_ = {axis(d.x), axis(d.y)};
    held_ = true;
}

void Joystick::release() {
    direction_ = {};
    held_ = false;
    center_.reset();
}

void Joystick::pointerDown(Vec2 p) {
    if (!isActiveAndEnabled()) return;
    if (floating) {
        center_ = p;
    } else {
        auto placed = RectTransform::placementOf(gameObject());
        center_ = placed ? placed->frame.toCanvas(placed->rectMin + placed->rectSize * 0.5f) : p;
    }
    pointerDrag(p);
}

void Joystick::pointerDrag(Vec2 p) {
    // After release() drags do nothing until the next pointerDown sets a centre.
    if (!center_) return;
    float range = handleRange > 0 ? handleRange : 1.0f;
    Vec2 d = (p - *center_) / range;
    float len = d.length();
    // With range 100 an offset of (300, 400) gives (3, 4), length 5, and becomes (0.6, 0.8);
    // shorter offsets stay proportional.
    if (len > 1) d = d / len;
    setDirection(d);  // lets go of the pointer if the stick was hidden meanwhile
}

std::optional<Vec2> Joystick::pointerCenter() const {
    return center_;
}

}  // namespace platform
