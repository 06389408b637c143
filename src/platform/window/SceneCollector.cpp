/*
 * Walks the object tree once a frame and flattens it into lists of solids, with the camera and
 * blob shadows beside them. The camera and view planes come first, because visit() and add() test
 * against them. visit() carries matrices from parent to child and passes renderers and effects to
 * addRenderer() and addModel(), which both end in add(). addRenderer() also notes casters and
 * ground boxes, which placeShadows() pairs after the walk. pass_ and shown_ last from frame to
 * frame and time the effects.
 */
#include "platform/window/SceneCollector.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/scene/Camera.h"
#include "platform/scene/CullVolume.h"
#include "platform/scene/ParticleEffect.h"
#include "platform/scene/VirtualCamera.h"

namespace platform::window {

using platform::Color;
using platform::GameObject;
using platform::MeshRenderer;
using platform::ModelLibrary;
using platform::Vec3;
using Primitive = MeshRenderer::Primitive;

namespace {

// The unit solid's scale for a primitive of the given extents.
Vec3 solidScale(Primitive kind, Vec3 size) {
    // A cylinder takes its diameter from size.x and ignores size.z; a sphere uses size.x alone, so
    // neither can become oval here.
    switch (kind) {
        case Primitive::Cylinder:
            return {size.x, size.y, size.x};
        case Primitive::Sphere:
            return {size.x, size.x, size.x};
        default:
            return size;
    }
}

Color times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// World-space box around a placed unit solid.
void boundsOf(const Mat4& m, Vec3& lo, Vec3& hi) {
    // Half of each column is the way from the centre to a face; summing their absolute parts gives
    // the reach along each world axis. A unit cube turned 45 degrees about y reaches 0.354 + 0.354
    // = 0.707 in x and z.
    Vec3 c = m.transformPoint({});
    Vec3 reach{};
    for (int axis = 0; axis < 3; ++axis) {
        Vec3 col = m.column(axis) * 0.5f;
        reach.x += std::fabs(col.x);
        reach.y += std::fabs(col.y);
        reach.z += std::fabs(col.z);
    }
    lo = c - reach;
    hi = c + reach;
}

// Lowest point and widest reach of a model in its own space.
void modelExtent(const ModelLibrary::Model& model, float& bottom, float& radius) {
    // These values stand when no part counts, and 0.3 is also the smallest radius returned. The
    // first counted part replaces bottom outright, so a model that floats above 0 keeps its true
    // lowest point.
    bottom = 0;
    radius = 0.3f;
    bool first = true;
    for (const ModelLibrary::Part& p : model) {
        if (platform::PartMotions::isEffect(p.motion)) continue;
        // The part's box turned by its angles, as MeshRenderer::halfExtents bounds it.
        Vec3 h = MeshRenderer::solidHalfExtents(p.primitive, p.size);
        platform::Quat q = platform::Quat::euler(p.euler);
        Vec3 ax = q * Vec3{h.x, 0, 0}, ay = q * Vec3{0, h.y, 0}, az = q * Vec3{0, 0, h.z};
        Vec3 reach{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
                   std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                   std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
        float low = p.center.y - reach.y;
        bottom = first ? low : std::min(bottom, low);
        first = false;
        // Only 0.6 of each part's reach counts, which draws the radius in from the full box.
        radius = std::max(
            {radius, std::fabs(p.center.x) + reach.x * 0.6f, std::fabs(p.center.z) + reach.z * 0.6f});
    }
}

}  // namespace

SceneCollector::SceneCollector() = default;

void SceneCollector::collect(const platform::World& world, SceneFrame& out) {
    out.clear();
    casters_.clear();
    ground_.clear();
    // Numbers the frames, so that shownFor() can tell whether an object was also seen in the frame
    // before.
    ++pass_;
    chooseCamera(world, out);
    const CameraView& cam = out.camera;
    // The clamp keeps the tangent in perspective() finite and positive. The view ends at the
    // camera's far plane or at Fog::kEnd, whichever is nearer.
    viewProjection_ = Mat4::perspective(std::clamp(cam.fieldOfView, 1.0f, 179.0f), aspect, cam.nearClip,
                                        std::min(cam.farClip, Fog::kEnd)) *
                      Mat4::view(cam.position, cam.rotation);
    const auto& m = viewProjection_.m;
    for (size_t i = 0; i < 3; ++i)
        for (size_t sign = 0; sign < 2; ++sign) {
            float s = sign ? -1.0f : 1.0f;
            // A point is in view when x, y and z each lie between -w and w. Adding a row to the w
            // row gives w + x >= 0, subtracting it gives w - x >= 0, and so on for y and z: six
            // planes in world space. The coefficients are not scaled, so their result is not a
            // distance.
            planes_[i * 2 + sign] = {m[3] + s * m[i], m[7] + s * m[4 + i], m[11] + s * m[8 + i],
                                     m[15] + s * m[12 + i]};
        }

    if (useIndex) {
        // Both steps must precede the walk, as visitChildren() reads the groups they prepare.
        index_.refresh(world);
        index_.look(planes_);
    }
    visitChildren(nullptr, Mat4::identity(), world, out);

    // Forget effects that were not seen this pass, so showing them again starts afresh.
    for (auto it = shown_.begin(); it != shown_.end();)
        it = (it->second.lastSeen != pass_ || it->second.object.expired()) ? shown_.erase(it) : std::next(it);

    // Needs the whole walk done, since a caster may be visited before the ground under it.
    placeShadows(out);
    // Opaque solids need no order under the depth test: grouped by solid, they draw with one
    // instanced call per kind however the scene interleaves them.
    std::stable_sort(out.opaque.begin(), out.opaque.end(), [](const DrawInstance& a, const DrawInstance& b) {
        return static_cast<int>(a.primitive) < static_cast<int>(b.primitive);
    });
    Vec3 eye = cam.position;
    // Blended solids must be drawn from back to front. Squared distances order the same way as
    // distances, and each solid is judged by its origin alone.
    auto farther = [eye](const DrawInstance& a, const DrawInstance& b) {
        return (a.model.transformPoint({}) - eye).sqrLength() >
               (b.model.transformPoint({}) - eye).sqrLength();
    };
    std::sort(out.transparent.begin(), out.transparent.end(), farther);
}

// The lens and background come from the main camera, but the pose comes from the live virtual
// camera if there is one. With neither, the view keeps its default position and looks forward and
// about 27 degrees down (10 down for 20 ahead).
void SceneCollector::chooseCamera(const platform::World& world, SceneFrame& out) {
    CameraView& view = out.camera;
    view = CameraView{};
    const platform::Camera* cam = platform::Camera::main(world);
    if (cam) {
        view.fieldOfView = cam->drawableFieldOfView();
        view.nearClip = cam->nearClip;
        view.farClip = cam->farClip;
        view.background = cam->background;
    }
    const GameObject* pose = nullptr;
    if (const platform::VirtualCamera* v = platform::VirtualCamera::live(world))
        pose = &v->gameObject();
    else if (cam)
        pose = &cam->gameObject();
    if (pose) {
        view.position = pose->transform().position();
        view.rotation = pose->transform().rotation();
        view.fromScene = true;
    } else {
        view.rotation = platform::Quat::lookRotation(Vec3{0, -10, 20});
    }
}

void SceneCollector::visit(const GameObject& o, const Mat4& parent, const platform::World& world,
                           SceneFrame& out) {
    // Returning here leaves out the children as well.
    if (!o.alive() || !o.activeInHierarchy()) return;
    Mat4 here = parent * localMatrix(o.transform());
    // One test stands for the object and everything below it, so the volume must enclose all of
    // that or visible parts vanish with it. It is placed by the object's own matrix.
    if (const auto* cull = o.GetComponent<platform::CullVolume>(); cull && cull->enabled())
        if (!visible(here * Mat4::translation(cull->center()) * Mat4::scale(cull->size()))) {
            ++out.culledGroups;
            return;
        }
    for (const auto& c : o.components()) {
        if (!c->alive() || !c->enabled()) continue;
        if (auto* r = componentCast<const MeshRenderer>(c.get())) {
            addRenderer(*r, here, world, out);
        } else if (auto* fx = componentCast<const platform::ParticleEffect>(c.get()); fx && fx->isPlaying()) {
            // The effectModel hook, when set, translates the effect's name into a model name;
            // otherwise the name is looked up as it is.
            const ModelLibrary::Model* model =
                ModelLibrary::find(effectModel ? effectModel(fx->effect) : fx->effect);
            assert(model && "a playing effect whose model ModelLibrary does not know");
            platform::PoseInput pose;
            pose.time = world.time().time;
            pose.shownFor = fx->playTime();
            // With asserts compiled out, an unknown effect draws nothing.
            if (model) addModel(*model, here, {1, 1, 1, 1}, pose, out);
        }
    }
    if (o.childCount() > 0) visitChildren(&o, here, world, out);
}

// A null parent stands for the world's roots, so both levels share this walk. With a usable index
// group only the listed children are visited; without one, or when its child count is out of step,
// all are.
void SceneCollector::visitChildren(const GameObject* parent, const Mat4& here, const platform::World& world,
                                   SceneFrame& out) {
    const int count = parent ? parent->childCount() : static_cast<int>(world.roots().size());
    auto child = [&](int i) -> const GameObject& {
        return parent ? *parent->child(i) : *world.roots()[static_cast<size_t>(i)];
    };
    const CullIndex::Group* g = useIndex ? index_.group(parent) : nullptr;
    // An object made since the index was (one without components yet) is walked with the rest.
    if (!g || g->childCount != count) {
        for (int i = 0; i < count; ++i) visit(child(i), here, world, out);
        return;
    }
    // Counts the children left out without a visit: 40 under the index's test with 12 in view adds
    // 28.
    out.culledGroups += g->culled - static_cast<int>(g->seen.size());
    // The children to visit every frame and those in view, merged into the children's order.
    size_t a = 0, s = 0;
    while (a < g->always.size() || s < g->seen.size()) {
        // A merge of two ascending index lists: always {0, 5} and seen {2, 7} are visited as 0, 2,
        // 5, 7.
        const bool takeAlways = s == g->seen.size() || (a < g->always.size() && g->always[a] < g->seen[s]);
        visit(child(takeAlways ? g->always[a++] : g->seen[s++]), here, world, out);
    }
}

void SceneCollector::addRenderer(const MeshRenderer& r, const Mat4& objectMatrix,
                                 const platform::World& world, SceneFrame& out) {
    if (r.primitive != Primitive::Model) {
        Mat4 m = objectMatrix * Mat4::translation(r.center) *
                 Mat4::scale(solidScale(r.primitive, r.size) * r.drawScale);
        add(m, r.color, r.primitive, out);
        Vec3 lo, hi;
        boundsOf(m, lo, hi);
        // Recorded even when add() culled the solid, because its shadow-bearing top may matter to
        // a caster in view. Models are not recorded, so no shadow lands on them.
        ground_.push_back({lo, hi});
        return;
    }
    const ModelLibrary::Model* model = ModelLibrary::find(r.model);
    if (!model) {
        // Every model a renderer names is defined before the window draws (the game's glue
        // defines its models at start-up); a missing one is a programmer error.
        assert(false && "a mesh renderer names a model ModelLibrary does not know");
        // insert() reports true only for a new name, so each missing model is logged once and not
        // every frame.
        if (reportedMissing_.insert(r.model).second)
            platform::Log::error("window: no model named \"" + r.model + "\"; drawing a box in its place");
        add(objectMatrix * Mat4::translation(r.center) * Mat4::scale(r.size), r.color, Primitive::Box, out);
        return;
    }
    const GameObject& o = r.gameObject();
    platform::PoseInput pose;
    pose.time = world.time().time;
    Vec3 origin = objectMatrix.transformPoint({});
    // The pose gets the object's world z as the distance travelled.
    pose.travelled = origin.z;
    if (const auto* anim = o.GetComponent<platform::Animator>()) {
        pose.state = anim->currentState();
        pose.stateTime = anim->timeInState();
    }
    bool effect = std::any_of(model->begin(), model->end(), [](const ModelLibrary::Part& p) {
        return p.motion == platform::PartMotion::Burst;
    });
    // Only models with a Burst part are timed; the others keep the pose's default.
    if (effect) pose.shownFor = shownFor(o, world.time().time);
    Mat4 placed = objectMatrix * Mat4::translation(r.center);
    // Scaling after the shift to the centre resizes the model about that centre without moving it.
    if (r.drawScale != 1) placed = placed * Mat4::scale({r.drawScale, r.drawScale, r.drawScale});
    addModel(*model, placed, r.color, pose, out);

    if (shadowModels.count(r.model)) {
        float bottom = 0, radius = 0;
        modelExtent(*model, bottom, radius);
        // The shadow starts from the model's lowest point in world space. The radius is scaled by
        // the x column alone, which fits a uniform scale.
        Vec3 base = placed.transformPoint({0, bottom, 0});
        float scale = placed.column(0).length();
        casters_.push_back({base, radius * scale});
    }
}

void SceneCollector::addModel(const ModelLibrary::Model& model, const Mat4& objectMatrix, Color tint,
                              const platform::PoseInput& pose, SceneFrame& out) {
    for (const ModelLibrary::Part& p : model) {
        Mat4 local = Mat4::trs(p.center, platform::Quat::euler(p.euler), solidScale(p.primitive, p.size));
        // Untinted parts keep their own colour but still take the tint's alpha, so a fading model
        // fades as a whole.
        Color c =
            p.tinted ? times(p.color, tint) : Color{p.color.r, p.color.g, p.color.b, p.color.a * tint.a};
        if (p.motion != platform::PartMotion::Rigid) {
            platform::PartPose pp = platform::PartMotions::pose(p.motion, p.center, p.size, pose);
            if (pp.scale <= 0 || pp.alpha <= 0.01f) continue;
            // Read from right to left: move the pivot to the origin, turn, then move back with the
            // offset added. A point on the pivot therefore moves by the offset alone.
            Mat4 turn = Mat4::translation(p.pivot + pp.offset) * Mat4::rotation(pp.rotation) *
                        Mat4::translation(-p.pivot);
            // Rebuilt so that the pose's scale acts on the part's size about its own centre,
            // before the turn.
            local = turn * Mat4::trs(p.center, platform::Quat::euler(p.euler),
                                     solidScale(p.primitive, p.size) * pp.scale);
            c.a *= pp.alpha;
        }
        add(objectMatrix * local, c, p.primitive, out);
    }
}

bool SceneCollector::visible(const Mat4& m) const {
    // The test uses a sphere around the solid, which is quick but may keep a solid lying just
    // outside the view.
    Vec3 center;
    float radius = 0;
    unitBoxSphere(m, center, radius);
    return sphereInView(planes_, center, radius);
}

void SceneCollector::add(const Mat4& m, Color c, Primitive kind, SceneFrame& out) {
    // Such a faint solid is under one step of 8-bit colour (1/255 is about 0.004). It is dropped
    // without counting as culled.
    if (c.a <= 0.003f) return;
    if (!visible(m)) {
        ++out.culled;
        return;
    }
    (c.a < 0.999f ? out.transparent : out.opaque).push_back({m, c, kind});
}

float SceneCollector::shownFor(const GameObject& o, double now) {
    const auto& live = o.liveness();
    auto [it, fresh] = shown_.try_emplace(live.get());
    Shown& s = it->second;
    // The clock restarts for a new entry, after a frame in which the object was not seen, or when
    // the stored object is gone and its address now belongs to another. Last seen in pass 41 and
    // now 43 means a restart; 42 goes on.
    if (fresh || s.lastSeen != pass_ - 1 || s.object.expired()) {
        s.object = live;
        s.since = now;
    }
    s.lastSeen = pass_;
    return static_cast<float>(now - s.since);
}

void SceneCollector::placeShadows(SceneFrame& out) {
    for (const Caster& c : casters_) {
        float best = -1e9f;
        for (const Ground& g : ground_) {
            if (c.base.x < g.lo.x || c.base.x > g.hi.x || c.base.z < g.lo.z || c.base.z > g.hi.z) continue;
            // A top up to 0.25 above the base still counts as ground, so a model sunk slightly
            // into the floor keeps its shadow, while a roof overhead is passed over.
            if (g.hi.y > c.base.y + 0.25f) continue;
            best = std::max(best, g.hi.y);
        }
        // No ground lies below, as best still has its starting value.
        if (best < -1e8f) continue;
        float height = c.base.y - best;
        // The shadow fades with height and is gone at 10. At height 5 the strength is 0.5 and the
        // radius factor 1.1 + 0.2 = 1.3.
        float strength = std::clamp(1 - height / 10, 0.0f, 1.0f);
        if (strength <= 0) continue;
        // The lift of 0.02 keeps the flat disc from fighting with the ground's surface in the
        // depth test.
        out.shadows.push_back(
            {{c.base.x, best + 0.02f, c.base.z}, c.radius * (1.1f + height * 0.04f), strength});
    }
}

}  // namespace platform::window
