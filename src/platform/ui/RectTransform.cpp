/*
 * Works out where a UI object lies on the canvas by climbing its parents to the nearest Canvas and
 * composing one 2-D frame per object on the way back down. The corner, centre and hit queries
 * share that walk through placement() and repeat it on every call, so they follow the transforms
 * as they are now. Points leave a frame through toCanvas and come back through toLocal, which has
 * no answer for a flat frame.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace platform {

namespace {

// Compared with the area spanned by a frame's two axes: a uniform scale of 0.01 gives 1e-4 and
// still inverts, 0.0005 gives 2.5e-7 and counts as flat.
constexpr float kFlatDeterminant = 1e-6f;
constexpr float kEdgeTolerance = 1e-3f;  // reference pixels; keeps points on an edge inside

Vec2 flat(Vec3 v) {
    return {v.x, v.y};
}

// The object's own transform as a 2-D frame placed at `pivotAt` in its parent's coordinates.
RectTransform::Frame localFrame(const Transform& t, Vec2 pivotAt) {
    Quat q = t.localRotation();
    Vec3 s = t.localScale();
    RectTransform::Frame f;
    f.origin = pivotAt;
    // Dropping z after the turn gives the flat view: 60 degrees around y leaves axisX at half its
    // length.
    f.axisX = flat(q * Vec3{s.x, 0, 0});
    f.axisY = flat(q * Vec3{0, s.y, 0});
    return f;
}

}  // namespace

std::optional<Vec2> RectTransform::Frame::toLocal(Vec2 p) const {
    float det = axisX.x * axisY.y - axisY.x * axisX.y;
    // A mirrored frame has a negative determinant yet inverts well, hence the absolute value.
    if (std::fabs(det) < kFlatDeterminant) return std::nullopt;
    Vec2 d = p - origin;
    return Vec2{(d.x * axisY.y - axisY.x * d.y) / det, (axisX.x * d.y - d.x * axisX.y) / det};
}

RectTransform::Frame RectTransform::Frame::then(const Frame& inner) const {
    Frame f;
    // The origin maps as a point, the axes below as directions without the offset.
    f.origin = toCanvas(inner.origin);
    f.axisX = axisX * inner.axisX.x + axisY * inner.axisX.y;
    f.axisY = axisX * inner.axisY.x + axisY * inner.axisY.y;
    return f;
}

Vec2 RectTransform::anchoredPosition() const {
    Vec3 p = transform().localPosition();
    return {p.x, p.y};
}

void RectTransform::setAnchoredPosition(Vec2 p) {
    Vec3 lp = transform().localPosition();
    // z is written back unchanged.
    transform().setLocalPosition({p.x, p.y, lp.z});
}

std::optional<RectTransform::Placement> RectTransform::placementOf(const GameObject& object) {
    // Tested first, so a Canvas ends the climb and its own transform or RectTransform plays no
    // part.
    if (object.GetComponent<Canvas>()) return Placement{Frame{}, Vec2{0, 0}, Canvas::kReferenceSize};
    const GameObject* parent = object.parent();
    if (!parent) return std::nullopt;
    std::optional<Placement> up = placementOf(*parent);
    if (!up) return std::nullopt;

    Vec3 lp = object.transform().localPosition();
    if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
        // With a parent of size (200, 100) and pivot (0.5, 0.5), rectMin is (-100, -50); anchor
        // (1, 1) then gives (100, 50), and a local position of (-10, -10) puts the pivot at (90,
        // 40).
        Vec2 anchorPoint{up->rectMin.x + rect->anchor.x * up->rectSize.x,
                         up->rectMin.y + rect->anchor.y * up->rectSize.y};
        Frame own = localFrame(object.transform(), anchorPoint + Vec2{lp.x, lp.y});
        Vec2 min{-rect->pivot.x * rect->size.x, -rect->pivot.y * rect->size.y};
        return Placement{up->frame.then(own), min, rect->size};
    }
    Frame own = localFrame(object.transform(), Vec2{lp.x, lp.y});
    return Placement{up->frame.then(own), up->rectMin, up->rectSize};
}

std::optional<RectTransform::Placement> RectTransform::placement() const {
    return placementOf(gameObject());
}

std::array<Vec2, 4> RectTransform::corners() const {
    std::optional<Placement> p = placement();
    if (!p) return {};
    Vec2 lo = p->rectMin, hi = p->rectMin + p->rectSize;
    return {p->frame.toCanvas(lo), p->frame.toCanvas({lo.x, hi.y}), p->frame.toCanvas(hi),
            p->frame.toCanvas({hi.x, lo.y})};
}

Vec2 RectTransform::center() const {
    std::optional<Placement> p = placement();
    if (!p) return {};
    return p->frame.toCanvas(p->rectMin + p->rectSize * 0.5f);
}

bool RectTransform::contains(Vec2 canvasPoint) const {
    std::optional<Placement> p = placement();
    if (!p) return false;
    std::optional<Vec2> local = p->frame.toLocal(canvasPoint);
    if (!local) return false;
    Vec2 lo = p->rectMin, hi = p->rectMin + p->rectSize;
    // The tolerance applies in local units, so on a widget drawn at scale 2 it covers 0.002 canvas
    // pixels.
    return local->x >= lo.x - kEdgeTolerance && local->x <= hi.x + kEdgeTolerance &&
           local->y >= lo.y - kEdgeTolerance && local->y <= hi.y + kEdgeTolerance;
}

}  // namespace platform
