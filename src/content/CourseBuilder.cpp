#include "content/CourseBuilder.h"

#include "content/CourseDecor.h"
#include "platform/physics/BoxCollider.h"
#include "rivals/RivalMarkers.h"

namespace content {

using platform::GameObject;
using platform::Vec3;
using G = CourseGeometry;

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
    return volume(parent, tag + "Marker", tag, {-G::kLaneHalfWidth, yFrom, z},
                  {G::kLaneHalfWidth, yTo, z + G::kMarkerDepth}, true);
}

namespace {

constexpr float kHalf = G::kLaneHalfWidth;
constexpr float kSlab = 1.0f;  // thickness of a surface under its top

GameObject& surface(GameObject& parent, const std::string& tag, float z0, float z1, float top) {
    GameObject& o = CourseBuilder::volume(parent, tag + "Surface", tag, {-kHalf, top - kSlab, z0},
                                          {kHalf, top, z1}, false);
    decorateSurface(o, tag);
    return o;
}

void buildSegment(GameObject& root, const PlacedSegment& p, int ordinal) {
    GameObject& seg =
        root.createChild(std::string(terrainName(p.segment.terrain)) + "-" + std::to_string(ordinal));
    const float g = p.groundBefore;
    const float z0 = p.z0, z1 = p.z1;
    switch (p.segment.terrain) {
        case Terrain::Road:
            surface(seg, "Road", z0, z1, g);
            rivals::RivalMarkers::road(seg, z0, z1, g);
            break;
        case Terrain::Water: {
            // Non-boats slow down at the water's edge; the boat is carried by the water volume.
            CourseBuilder::marker(seg, "WaterNew", z0, g - 0.5f, g + 3);
            surface(seg, "Water", z0, z1, g);
            break;
        }
        case Terrain::Stairs: {
            // The stair volume's front face stops every form but the runner; inside it the
            // camera stops damping. Steps are decoration over a plain road.
            surface(seg, "Road", z0, z1, g);
            GameObject& v = CourseBuilder::volume(seg, "Stairs", "Stair", {-kHalf, g - 0.2f, z0},
                                                  {kHalf, g + 2, z1}, true);
            decorateStairs(v, z1 - z0);
            break;
        }
        case Terrain::Climb: {
            // The wall's face starts the climb; the "ClimbFalse" marker stands on its top where
            // the rising runner's forward probe (0.5 above its base) meets it as soon as the base
            // has reached the top. The climb rises 2 per second while moving on at 1.
            const float h = p.segment.height;
            GameObject& wall = CourseBuilder::volume(seg, "ClimbWall", "Climb", {-kHalf, g - kSlab, z0},
                                                     {kHalf, g + h, z1}, false);
            decorateWall(wall, "Climb");
            float riseTime = (h - 0.05f) / 2.0f;
            float zFalse = z0 - 2.0f + riseTime + 1.0f;
            CourseBuilder::marker(seg, "ClimbFalse", zFalse, g + h + 0.45f, g + h + 4);
            rivals::RivalMarkers::climb(seg, z0, g, h);
            break;
        }
        case Terrain::Snow: {
            // Neutral ground either side of the snow: a snowmobile switched in where the runner
            // stopped touches no road, and a runner switched in where the snowmobile stopped
            // touches no snow.
            const float a = G::kSnowApron;
            surface(seg, "Ground", z0, z1, g);
            GameObject& v = CourseBuilder::volume(seg, "Snow", "SnowMobile", {-kHalf, g - 0.2f, z0 + a},
                                                  {kHalf, g + 1.5f, z1 - a}, true);
            decorateSurface(v, "Snow");
            rivals::RivalMarkers::snow(seg, z0, z1, g, a);
            break;
        }
        case Terrain::HeliWall: {
            const float h = p.segment.height;
            GameObject& wall = CourseBuilder::volume(seg, "HeliWall", "AIHelicopter", {-kHalf, g - kSlab, z0},
                                                     {kHalf, g + h, z1}, false);
            decorateWall(wall, "AIHelicopter");
            // Seen by a risen helicopter's sensor once it clears the top.
            CourseBuilder::marker(seg, "Forward", z0 + 0.4f, g + h, g + h + 4);
            rivals::RivalMarkers::heliWall(seg, z0, g, h);
            break;
        }
        case Terrain::GlideGap: {
            const float len = p.segment.length;
            const float land = G::kGlideLanding;
            // Take-off: the "Glide" volume stops road forms; a glider rises until its sensor
            // clears it, then a "Forward" marker above sends it across the gap.
            GameObject& ramp = CourseBuilder::volume(seg, "GlideRamp", "Glide", {-kHalf, g, z0},
                                                     {kHalf, g + G::kGlideRise, z0 + 1}, true);
            decorateWall(ramp, "Glide");
            CourseBuilder::marker(seg, "Forward", z0 + 0.4f, g + G::kGlideRise, g + G::kGlideRise + 4);
            surface(seg, "Road", z0, z0 + 1, g);
            // Far side: "Stop" slows the glider, "GlideDown" brings it down below y = -5. Both
            // stand in the player's lane only: the rivals come down by a fall of their runner,
            // which solid volumes in their lanes would push aside.
            float zStop = z0 + 1 + len;
            const float xa = rivals::RivalMarkers::kPlayerBandMin, xb = rivals::RivalMarkers::kPlayerBandMax;
            CourseBuilder::volume(seg, "Stop", "Stop", {xa, land, zStop},
                                  {xb, g + 10, zStop + G::kMarkerDepth}, false);
            CourseBuilder::volume(seg, "GlideDown", "GlideDown", {xa, land, zStop + 4},
                                  {xb, g + 10, zStop + 9}, false);
            surface(seg, "Road", zStop, z1, land);
            rivals::RivalMarkers::glideGap(seg, z0, zStop, g, G::kGlideRise);
            break;
        }
        case Terrain::Drill: {
            surface(seg, "Road", z0, z1, g);
            CourseBuilder::marker(seg, "AIDrill", z0, g - 0.5f, g + 3);
            decorateDrillPassage(seg, z0, z1, g);
            rivals::RivalMarkers::drill(seg, z0, z1, g);
            break;
        }
        case Terrain::Bridge: {
            CourseBuilder::marker(seg, "Bridge", z0 - G::kMarkerDepth, g - 0.5f, g + 3);
            surface(seg, "Bridge", z0, z1, g);
            rivals::RivalMarkers::bridge(seg, z0, g);
            break;
        }
        case Terrain::Drop: {
            // The road ends at z0. A runner past the edge meets "Rigid" (falls with its course
            // controller stopped) and is caught by "RigidOff" on the lower ground.
            const float h = p.segment.height;
            const float low = g - h;
            CourseBuilder::volume(seg, "Rigid", "Rigid", {-kHalf, g - 1.0f, z0 + 1.7f},
                                  {kHalf, g + 3, z0 + 2.2f}, true);
            CourseBuilder::volume(seg, "RigidOff", "RigidOff", {-kHalf, low - 0.3f, z0},
                                  {kHalf, low + 0.1f, z1}, true);
            surface(seg, "Road", z0, z1, low);
            rivals::RivalMarkers::drop(seg, z0, g);
            break;
        }
        case Terrain::Finish: {
            surface(seg, "Road", z0, z1 + G::kRunOut, g);
            GameObject& line = CourseBuilder::volume(seg, "RaceFinish", "RaceFinish", {-kHalf, g - 8, z0},
                                                     {kHalf, g + 12, z1}, true);
            decorateFinish(line);
            break;
        }
    }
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

    int ordinal = 0;
    for (const PlacedSegment& p : out.layout.segments) buildSegment(root, p, ++ordinal);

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
