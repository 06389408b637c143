#include "content/CourseBuilder.h"

#include <algorithm>

#include "content/CourseCheck.h"
#include "content/CourseDecor.h"
#include "content/TerrainCatalogue.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/CullVolume.h"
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

// A segment is what its catalogue entry builds, decorates and marks for the rivals, in that
// order (the order colliders are made in is the tie rule of physics queries).
void buildSegment(GameObject& root, const CourseLayout& layout, size_t i,
                  const std::vector<game::Form>& offered) {
    const PlacedSegment& p = layout.segments[i];
    const TerrainKind& kind = terrainKind(p.segment.terrain);
    GameObject& seg = root.createChild(std::string(kind.name) + "-" + std::to_string(i + 1));
    auto offers = [&](game::Form f) { return std::find(offered.begin(), offered.end(), f) != offered.end(); };
    auto near = [&](size_t k) -> const PlacedSegment* {
        return k < layout.segments.size() ? &layout.segments[k] : nullptr;  // k wraps below 0
    };
    const SegmentSite site{.seg = seg,
                           .at = p,
                           .before = near(i - 1),
                           .after = near(i + 1),
                           .twoBefore = near(i - 2),
                           .twoAfter = near(i + 2),
                           .course = layout.segments,
                           .index = i,
                           .runnerOffered = offers(game::Form::Character),
                           .drillOffered = offers(game::Form::Drill)};
    kind.build(site);
    if (kind.decorate) kind.decorate(site);
    if (kind.rivalMarkers) kind.rivalMarkers(site);
    // The box of everything the segment shows, a little larger: the window skips the segments
    // whose box it cannot see, so a long course costs a frame no more than the stretch in view.
    platform::CullVolume::fit(seg, CourseBuilder::kCullMargin);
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

    const std::vector<game::Form> offered = offeredForms(course.index);
    for (size_t i = 0; i < out.layout.segments.size(); ++i) buildSegment(root, out.layout, i, offered);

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
