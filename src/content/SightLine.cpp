/*
 * Walks the object tree with one straight line and keeps the nearest opaque solid it enters.
 * firstBlocker makes the line and its bounding box, and a Search then visits each root, passing
 * world poses down from parent to child. A renderer yields one primitive, or one for each opaque
 * part of its model, and each goes through a cheap bounds check before the exact one. The best hit
 * so far is shared by the whole walk, so a Search serves a single query.
 */
#include "content/SightLine.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Quat.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/ModelLibrary.h"
#include "platform/scene/PartMotion.h"

namespace content {

using platform::GameObject;
using platform::MeshRenderer;
using platform::ModelLibrary;
using platform::Quat;
using platform::Vec3;
using P = MeshRenderer::Primitive;

namespace {

constexpr float kOpaque = 0.999f;  // the window draws solids below this alpha see-through

// Where an object stands in the world, built up from the root down (the course's pieces carry
// no scale that turns, so the scales simply multiply).
struct Pose {
    Vec3 position{};
    Quat rotation{};
    Vec3 scale{1, 1, 1};
    // The parent's scale and then its rotation act on the child's position. Under an unturned
    // parent at x = 10 with scale 2, a child at local x = 1 lands at 12.
    Pose then(const platform::Transform& t) const {
        Vec3 s = t.localScale();
        Vec3 p = t.localPosition();
        return {position + rotation * Vec3{p.x * scale.x, p.y * scale.y, p.z * scale.z},
                rotation * t.localRotation(), Vec3{scale.x * s.x, scale.y * s.y, scale.z * s.z}};
    }
};

struct Line {
    Vec3 from, to;
    Vec3 lo, hi;  // its bounding box
};

// Where the line enters the solid (0..1), or a negative number when it misses it. A wedge is
// its box cut by the slope from the top at +z to the bottom at -z (y/hy <= z/hz inside).
float enterBox(const Line& line, Vec3 centre, Quat rotation, Vec3 half, bool wedge = false) {
    // Start and direction are turned alike into the box's own frame, so fractions along the line
    // keep their meaning.
    Quat inv = rotation.inverse();
    Vec3 o = inv * (line.from - centre), d = inv * (line.to - line.from);
    float t0 = 0, t1 = 1;
    for (int axis = 0; axis < 3; ++axis) {
        float oa = o[axis], da = d[axis], h = half[axis];
        // Parallel to this pair of faces there is no crossing to divide for; the start alone
        // decides.
        if (std::fabs(da) < 1e-9f) {
            if (oa < -h || oa > h) return -1;
            continue;
        }
        // From -5 with a step of 10 and a half size of 1, the crossings are 0.4 and 0.6. Because
        // t0 begins at 0, a line starting inside the box returns 0.
        float a = (-h - oa) / da, b = (h - oa) / da;
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return -1;
    }
    if (wedge) {
        // f(t) = y/hy - z/hz along the line; inside where f <= 0.
        float f0 = o.y / half.y - o.z / half.z, df = d.y / half.y - d.z / half.z;
        if (std::fabs(df) < 1e-9f) {
            if (f0 > 0) return -1;
        } else if (df > 0) {
            // The line is heading out through the slope, so the crossing caps the exit. If it
            // began outside, this goes negative and the check below rejects it.
            t1 = std::min(t1, -f0 / df);
        } else {
            t0 = std::max(t0, -f0 / df);
        }
        if (t0 > t1) return -1;
    }
    return t0;
}

float enterSphere(const Line& line, Vec3 centre, float radius) {
    Vec3 d = line.to - line.from, m = line.from - centre;
    float a = Vec3::dot(d, d), b = Vec3::dot(m, d), c = Vec3::dot(m, m) - radius * radius;
    if (c <= 0) return 0;  // inside
    if (a < 1e-12f) return -1;
    float disc = b * b - a * c;
    if (disc < 0) return -1;
    // The start is outside, so the smaller root is the entry. From z = -5 to 5 through a unit
    // sphere at the origin, a = 100, b = -50 and c = 24 give 0.4.
    float t = (-b - std::sqrt(disc)) / a;
    return (t >= 0 && t <= 1) ? t : -1;
}

class Search {
  public:
    Search(Line line, const GameObject* ignore) : line_(line), ignore_(ignore) {}

    void visit(const GameObject& o, const Pose& parent) {
        // Returning here skips the children too, so an ignored or inactive object hides its whole
        // subtree from the search.
        if (&o == ignore_ || !o.alive() || !o.activeSelf()) return;
        Pose here = parent.then(o.transform());
        for (const auto& c : o.components()) {
            auto* r = dynamic_cast<const MeshRenderer*>(c.get());
            if (r && r->alive() && r->enabled() && r->color.a >= kOpaque) test(o, *r, here);
        }
        for (int i = 0; i < o.childCount(); ++i) visit(*o.child(i), here);
    }

    SightBlocker result() const { return best_; }

  private:
    void test(const GameObject& o, const MeshRenderer& r, const Pose& pose) {
        auto scaled = [&](Vec3 v) {
            return Vec3{v.x * pose.scale.x, v.y * pose.scale.y, v.z * pose.scale.z};
        };
        if (r.primitive != P::Model) {
            solid(o, r.primitive, pose.position + pose.rotation * scaled(r.center), pose.rotation,
                  scaled(MeshRenderer::solidHalfExtents(r.primitive, r.size)));
            return;
        }
        const ModelLibrary::Model* model = ModelLibrary::find(r.model);
        if (!model) return;
        for (const ModelLibrary::Part& p : *model) {
            // The two alphas multiply, so a faded renderer makes even its opaque parts
            // see-through.
            if (platform::PartMotions::isEffect(p.motion) || p.color.a * r.color.a < kOpaque) continue;
            Quat q = pose.rotation * Quat::euler(p.euler);
            solid(o, p.primitive, pose.position + pose.rotation * scaled(r.center + p.center), q,
                  scaled(MeshRenderer::solidHalfExtents(p.primitive, p.size)));
        }
    }

    void solid(const GameObject& o, P kind, Vec3 centre, Quat rotation, Vec3 half) {
        // The half diagonal bounds the solid however it is turned, so this check needs no
        // rotation.
        float reach = half.length();
        if (centre.x + reach < line_.lo.x || centre.x - reach > line_.hi.x || centre.y + reach < line_.lo.y ||
            centre.y - reach > line_.hi.y || centre.z + reach < line_.lo.z || centre.z - reach > line_.hi.z)
            return;
        float t = kind == P::Sphere ? enterSphere(line_, centre, half.x)
                                    : enterBox(line_, centre, rotation, half, kind == P::Wedge);
        // The object pointer tells whether there is a hit yet, since 0 is a valid position. On a
        // tie the first one found stays.
        if (t < 0 || (best_.object && t >= best_.at)) return;
        best_ = {&o, t};
    }

    Line line_;
    const GameObject* ignore_;
    SightBlocker best_;
};

}  // namespace

SightBlocker SightLine::firstBlocker(const platform::World& world, Vec3 from, Vec3 to,
                                     const GameObject* ignore) {
    Line line{from,
              to,
              {std::min(from.x, to.x), std::min(from.y, to.y), std::min(from.z, to.z)},
              {std::max(from.x, to.x), std::max(from.y, to.y), std::max(from.z, to.z)}};
    Search search(line, ignore);
    for (const auto& root : world.roots()) search.visit(*root, Pose{});
    return search.result();
}

std::string SightLine::describe(const SightBlocker& b) {
    if (!b.object) return "nothing";
    std::string name = b.object->name;
    if (const GameObject* p = b.object->parent()) name += " in " + p->name;
    return name;
}

}  // namespace content
