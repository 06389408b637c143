#include "content/CourseBuilder.h"

#include <algorithm>

#include "content/CourseDecor.h"
#include "content/TerrainCatalogue.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/CullVolume.h"
#include "platform/scene/MeshRenderer.h"
#include "rivals/RivalMarkers.h"

namespace content {

using platform::GameObject;
using platform::Vec3;
using G = CourseGeometry;

// The rivals' markers leave out the player's band: the player's bodies (1.2 wide) lie inside
// it and the rivals' outside it, with room to spare.
constexpr float kBodyHalfWidth = 0.6f;
static_assert(rivals::RivalMarkers::kPlayerBandMin < CourseBuilder::kPlayerLane - kBodyHalfWidth &&
              CourseBuilder::kPlayerLane + kBodyHalfWidth < rivals::RivalMarkers::kPlayerBandMax);
static_assert(CourseBuilder::kRivalLanes[0] + kBodyHalfWidth < rivals::RivalMarkers::kPlayerBandMin &&
              CourseBuilder::kRivalLanes[1] - kBodyHalfWidth > rivals::RivalMarkers::kPlayerBandMax &&
              CourseBuilder::kRivalLanes[2] - kBodyHalfWidth > rivals::RivalMarkers::kPlayerBandMax);
// Markers for some of the rivals only split the band right of the player's between the second
// and the third rival.
static_assert(CourseBuilder::kRivalLanes[1] + kBodyHalfWidth < rivals::RivalMarkers::kRival3From &&
              rivals::RivalMarkers::kRival3From < CourseBuilder::kRivalLanes[2] - kBodyHalfWidth);

GameObject& CourseBuilder::volume(GameObject& parent, const std::string& name, const std::string& tag,
                                  Vec3 min, Vec3 max, bool trigger) {
    GameObject& o = parent.createChild(name);
    o.tag = tag;
    o.transform().setPosition((min + max) * 0.5f);
    auto& box = o.AddComponent<platform::BoxCollider>();
    box.size = max - min;
    box.isTrigger = trigger;
    return o;
}

GameObject& CourseBuilder::marker(GameObject& parent, const std::string& tag, float z, float yFrom,
                                  float yTo) {
    return volume(parent, tag + "Marker", tag, {-G::kCourseHalfWidth, yFrom, z},
                  {G::kCourseHalfWidth, yTo, z + G::kMarkerDepth}, true);
}

GameObject& CourseBuilder::surface(GameObject& parent, const std::string& tag, float z0, float z1,
                                   float top) {
    GameObject& o = volume(parent, tag + "Surface", tag, {-G::kCourseHalfWidth, top - kSlab, z0},
                           {G::kCourseHalfWidth, top, z1}, false);
    decorateSurface(o, tag);
    return o;
}

namespace {

// Grows lo..hi (world space) to hold every corner of every mesh shown at and below `o`.
void growByShown(const GameObject& o, Vec3& lo, Vec3& hi, bool& any) {
    for (const platform::MeshRenderer* r : o.GetComponents<platform::MeshRenderer>()) {
        const Vec3 h = r->halfExtents();
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 local =
                r->center + Vec3{corner & 1 ? h.x : -h.x, corner & 2 ? h.y : -h.y, corner & 4 ? h.z : -h.z};
            const Vec3 p = o.transform().transformPoint(local);
            lo = any ? Vec3{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)} : p;
            hi = any ? Vec3{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)} : p;
            any = true;
        }
    }
    for (int i = 0; i < o.childCount(); ++i) growByShown(*o.child(i), lo, hi, any);
}

// A segment is what its catalogue entry builds, decorates and marks for the rivals, in that
// order (the order colliders are made in is the tie rule of physics queries).
void buildSegment(GameObject& root, const CourseLayout& layout, size_t i) {
    const PlacedSegment& p = layout.segments[i];
    const TerrainKind& kind = terrainKind(p.segment.terrain);
    GameObject& seg = root.createChild(std::string(kind.name) + "-" + std::to_string(i + 1));
    auto near = [&](size_t k) -> const PlacedSegment* {
        return k < layout.segments.size() ? &layout.segments[k] : nullptr;  // k wraps below 0
    };
    const SegmentSite site{.seg = seg,
                           .at = p,
                           .before = near(i - 1),
                           .after = near(i + 1),
                           .twoBefore = near(i - 2),
                           .twoAfter = near(i + 2)};
    kind.build(site);
    if (kind.decorate) kind.decorate(site);
    if (kind.rivalMarkers) kind.rivalMarkers(site);
    // The box of everything the segment shows (the segment sits at the origin, so its local
    // space is the world's), a little larger: the window skips the segments whose box it
    // cannot see, so a long course costs a frame no more than the stretch in view.
    Vec3 lo{}, hi{};
    bool any = false;
    growByShown(seg, lo, hi, any);
    if (!any) return;
    const Vec3 margin{CourseBuilder::kCullMargin, CourseBuilder::kCullMargin, CourseBuilder::kCullMargin};
    auto& cull = seg.AddComponent<platform::CullVolume>();
    cull.center = (lo + hi) * 0.5f;
    cull.size = hi - lo + margin * 2.0f;
}

}  // namespace

BuiltCourse CourseBuilder::build(platform::World&, const LevelCourse& course, GameObject* parent) {
    BuiltCourse out;
    out.layout = layoutCourse(course);
    GameObject& root = parent->createChild("Level" + std::to_string(course.index + 1));
    out.root = &root;

    GameObject& start = root.createChild("StartPoint");
    start.tag = "StartPoint";
    start.transform().setPosition({0, 0, G::kStartZ});
    // Road well behind the start too: the chase camera begins 25 behind the racers.
    surface(root, "Road", G::kStartZ - 40, G::kStartZ + G::kRunUp, 0);

    for (size_t i = 0; i < out.layout.segments.size(); ++i) buildSegment(root, out.layout, i);

    auto mark = [&](const std::string& name, float x) {
        GameObject& m = root.createChild(name);
        m.transform().setPosition({x, 0, G::kStartZ + 1});
        return &m;
    };
    out.marks.player = mark("StartMark-Player", kPlayerLane);
    for (int i = 0; i < 3; ++i)
        out.marks.rivals[i] = mark("StartMark-Rival" + std::to_string(i + 1), kRivalLanes[i]);
    return out;
}

}  // namespace content
