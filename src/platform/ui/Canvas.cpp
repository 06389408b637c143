/*
 * Maps points between window and canvas through one uniform scale and a centring offset, which
 * both directions share so that they invert each other, and finds an object's outermost canvas.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace platform {

namespace {

// Window offset of the reference canvas's top-left corner.
Vec2 letterboxOffset(Vec2 windowSize, float scale) {
    // A 1080 × 1080 window has scale 0.5625, so each side bar is (1080 - 607.5) / 2 = 236.25 wide
    // and y is 0.
    return {(windowSize.x - Canvas::kReferenceSize.x * scale) * 0.5f,
            (windowSize.y - Canvas::kReferenceSize.y * scale) * 0.5f};
}

}  // namespace

float Canvas::scaleFactor(Vec2 windowSize) {
    if (windowSize.x <= 0 || windowSize.y <= 0) return 0;
    return std::min(windowSize.x / kReferenceSize.x, windowSize.y / kReferenceSize.y);
}

Vec2 Canvas::windowToCanvas(Vec2 windowPoint, Vec2 windowSize) {
    float s = scaleFactor(windowSize);
    if (s <= 0) return kReferenceSize * 0.5f;
    Vec2 off = letterboxOffset(windowSize, s);
    return {(windowPoint.x - off.x) / s, kReferenceSize.y - (windowPoint.y - off.y) / s};
}

Vec2 Canvas::canvasToWindow(Vec2 canvasPoint, Vec2 windowSize) {
    float s = scaleFactor(windowSize);
    Vec2 off = letterboxOffset(windowSize, s);
    return {off.x + canvasPoint.x * s, off.y + (kReferenceSize.y - canvasPoint.y) * s};
}

bool Canvas::onReferenceCanvas(Vec2 p) {
    return p.x >= 0 && p.y >= 0 && p.x <= kReferenceSize.x && p.y <= kReferenceSize.y;
}

Canvas* Canvas::rootOf(const GameObject& object) {
    Canvas* root = nullptr;
    // The walk goes on past a match, so the last canvas found, the outermost, wins; the object
    // itself counts.
    for (const GameObject* o = &object; o; o = o->parent())
        if (Canvas* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

}  // namespace platform
