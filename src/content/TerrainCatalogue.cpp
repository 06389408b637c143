#include "content/TerrainCatalogue.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "content/CourseBuilder.h"
#include "content/CourseDecor.h"
#include "content/TerrainShapes.h"
#include "platform/physics/BoxCollider.h"
#include "rivals/RivalMarkers.h"

namespace content {

namespace {

using platform::GameObject;
using G = CourseGeometry;
using RM = rivals::RivalMarkers;

constexpr float kHalf = G::kCourseHalfWidth;
// Above any ground a course reaches: a hundred segments of the highest wall.
constexpr float kFinishAbove = 1000;

// The builders, one per kind. Conventions (CourseBuilder.h): the segment runs from at.z0 to
// at.z1 along +z, on ground at height g = at.groundBefore.

void road(const SegmentSite& s) {
    CourseBuilder::surface(s.seg, "Road", s.at.z0, s.at.z1, s.at.groundBefore);
}

void water(const SegmentSite& s) {
    // Non-boats slow down at the water's edge; the boat is carried by the water volume. The
    // edge's marker stands in the player's lane: the rivals have their own on the water.
    const float g = s.at.groundBefore;
    CourseBuilder::volume(s.seg, "WaterNewMarker", "WaterNew", {RM::kPlayerBandMin, g - 0.5f, s.at.z0},
                          {RM::kPlayerBandMax, g + 3, s.at.z0 + G::kMarkerDepth}, true);
    CourseBuilder::surface(s.seg, "Water", s.at.z0, s.at.z1, g);
}

void stairs(const SegmentSite& s) {
    // The stair volume's front face stops every form but the runner; inside it the camera
    // stops damping. The steps (decoration) stand over a plain road.
    const float g = s.at.groundBefore;
    CourseBuilder::surface(s.seg, "Road", s.at.z0, s.at.z1, g);
    CourseBuilder::volume(s.seg, "Stairs", "Stair", {-kHalf, g - 0.2f, s.at.z0}, {kHalf, g + 2, s.at.z1},
                          true);
}

// The climb top's ledge: how far before the runner's top-out point it starts, and how thin it
// is (its underside stays above the probes of the racers on the road below a wall of 1).
constexpr float kTopOutMargin = 0.3f;
constexpr float kTopOutDepth = 0.2f;

void climb(const SegmentSite& s) {
    // The wall's face starts the climb; the "ClimbFalse" marker stands on its top where the
    // rising runner's forward probe (0.5 above its base) meets it as soon as the base has
    // reached the top. The climb rises 2 per second while moving on at 1.
    const float g = s.at.groundBefore, h = s.at.segment.height, z0 = s.at.z0;
    // Drawn by its decoration, leaning back along the climbers' path.
    CourseBuilder::volume(s.seg, "ClimbWall", "Climb", {-kHalf, g - CourseBuilder::kSlab, z0},
                          {kHalf, g + h, s.at.z1}, false);
    float riseTime = (h - 0.05f) / 2.0f;
    const float zTopOut = z0 - 2.0f + riseTime;  // where the runner is as its climb ends
    CourseBuilder::marker(s.seg, "ClimbFalse", zTopOut + 1.0f, g + h + 0.45f, g + h + 4);
    // Up a wall lower than about 4 the runner reaches the top still in front of the face (it
    // starts 2 before it and creeps on only 1 for every 2 it rises), where its downward probe
    // would find nothing but the road it started from, far below: it would fall and be caught
    // half sunk into the top. A thin road at the top's height from there to the face carries
    // it on. Only in the player's lane: the rivals have no downward probe.
    if (zTopOut - kTopOutMargin < z0)
        CourseBuilder::volume(s.seg, "ClimbTop", "Road",
                              {RM::kPlayerBandMin, g + h - kTopOutDepth, zTopOut - kTopOutMargin},
                              {RM::kPlayerBandMax, g + h, z0}, true);
}

void snow(const SegmentSite& s) {
    // Neutral ground either side of the snow: a snowmobile switched in where the runner
    // stopped touches no road, and a runner switched in where the snowmobile stopped touches
    // no snow.
    const float g = s.at.groundBefore, a = G::kSnowApron;
    CourseBuilder::surface(s.seg, "Ground", s.at.z0, s.at.z1, g);
    CourseBuilder::volume(s.seg, "Snow", "SnowMobile", {-kHalf, g - 0.2f, s.at.z0 + a},
                          {kHalf, g + 1.5f, s.at.z1 - a}, true);
}

void heliWall(const SegmentSite& s) {
    const float g = s.at.groundBefore, h = s.at.segment.height, z0 = s.at.z0;
    GameObject& wall =
        CourseBuilder::volume(s.seg, "HeliWall", "AIHelicopter", {-kHalf, g - CourseBuilder::kSlab, z0},
                              {kHalf, g + h, s.at.z1}, false);
    decorateWall(wall, "AIHelicopter");
    // Seen by a risen helicopter's sensor once it clears the top.
    CourseBuilder::marker(s.seg, "Forward", z0 + 0.4f, g + h, g + h + 4);
}

// Where the far side of a glide gap starts: its landing road.
float glideStop(const PlacedSegment& at) {
    return at.z0 + G::kGlideTakeOff + at.segment.length;
}

void glideGap(const SegmentSite& s) {
    const float g = s.at.groundBefore, z0 = s.at.z0, land = G::kGlideLanding;
    // Take-off: the "Glide" volume stops road forms; a glider rises until its sensor clears
    // it, then a "Forward" marker above sends it across the gap. It reaches down into the road
    // so that the sensor of a glider riding low (switched in where a runner was caught a little
    // deep) sees it too.
    CourseBuilder::volume(s.seg, "GlideRamp", "Glide", {-kHalf, g - CourseBuilder::kSlab, z0},
                          {kHalf, g + G::kGlideRise, z0 + G::kGlideTakeOff}, true);
    CourseBuilder::marker(s.seg, "Forward", z0 + 0.4f, g + G::kGlideRise, g + G::kGlideRise + 4);
    CourseBuilder::surface(s.seg, "Road", z0, z0 + G::kGlideTakeOff, g);
    // Across the gap a row of "GlideDown" walls, one always within the sensor's range, brings
    // the glider down while it glides on at full speed; the "Stop" just beyond the last one
    // (hidden behind it until then) slows a glider that has come down and is still a glider.
    // They stand in the player's lane only: the rivals come down by a fall of their runner,
    // which solid volumes in their lanes would push aside.
    const float xa = RM::kPlayerBandMin, xb = RM::kPlayerBandMax, top = g + 10;
    const float last = glideLastDownWall(z0, g, s.at.segment.length);
    for (float z = glideFirstDownWall(z0, g, s.at.segment.length); z <= last + 0.01f; z += G::kGlideDownEvery)
        CourseBuilder::volume(s.seg, "GlideDown", "GlideDown", {xa, land, z}, {xb, top, z + G::kMarkerDepth},
                              false);
    const float zStop = last + 2 * G::kMarkerDepth;
    CourseBuilder::volume(s.seg, "Stop", "Stop", {xa, land, zStop}, {xb, top, zStop + G::kMarkerDepth},
                          false);
    CourseBuilder::surface(s.seg, "Road", glideStop(s.at), s.at.z1, land);
}

void drill(const SegmentSite& s) {
    const float g = s.at.groundBefore;
    CourseBuilder::surface(s.seg, "Road", s.at.z0, s.at.z1, g);
    CourseBuilder::marker(s.seg, "AIDrill", s.at.z0, g - 0.5f, g + 3);
}

void bridge(const SegmentSite& s) {
    const float g = s.at.groundBefore;
    CourseBuilder::marker(s.seg, "Bridge", s.at.z0 - G::kMarkerDepth, g - 0.5f, g + 3);
    CourseBuilder::surface(s.seg, "Bridge", s.at.z0, s.at.z1, g);
}

void drop(const SegmentSite& s) {
    // The road ends at z0. A runner past the edge meets "Rigid" (falls with its course
    // controller stopped) and is caught by "RigidOff" on the lower ground.
    const float g = s.at.groundBefore, z0 = s.at.z0, low = g - s.at.segment.height;
    CourseBuilder::volume(s.seg, "Rigid", "Rigid", {-kHalf, g - 1.0f, z0 + 1.7f}, {kHalf, g + 3, z0 + 2.2f},
                          true);
    CourseBuilder::volume(s.seg, "RigidOff", "RigidOff", {-kHalf, low - 0.3f, z0},
                          {kHalf, low - 0.05f, s.at.z1}, true);
    CourseBuilder::surface(s.seg, "Road", z0, s.at.z1, low);
}

void finish(const SegmentSite& s) {
    const float g = s.at.groundBefore;
    CourseBuilder::surface(s.seg, "Road", s.at.z0, s.at.z1 + G::kRunOut, g);
    GameObject& line = CourseBuilder::volume(s.seg, "RaceFinish", "RaceFinish", {-kHalf, g - 8, s.at.z0},
                                             {kHalf, g + 12, s.at.z1}, true);
    // The line counts at any height: a vehicle keeps the height of the highest ground it rode
    // (it rides on over drops that only the runner comes down), however far below the finish
    // lies. The object stays where it was (the race meters measure the course to it); only its
    // box reaches up.
    auto* box = line.GetComponent<platform::BoxCollider>();
    box->center.y += (kFinishAbove - 12) / 2;
    box->size.y += kFinishAbove - 12;
}

// The shortest snow leaves the rivals room for their changes between its face and its far end
// (RivalMarkers::snow): the Bike's "AlBike" to the runner's "Stair".
constexpr float kSnowMinLength = 35;
static_assert(kSnowMinLength + G::kSnowApron - 0.5f - RM::kSnowBikeAfterFace >= RM::kSnowBikeToStair);

// How the rivals come to and leave segment k of the site's course (they are defined after the
// catalogue, whose entries they read):
// Whether they leave a drill passage as Drills: when what comes next (right after it or after
// one road) takes a Drill, unless they drive through it as Cars.
bool rivalsDrillOn(const SegmentSite& s, size_t k);
// Whether they come to it as Drills (from a drill passage right before it or one road before).
bool rivalsComeAsDrills(const SegmentSite& s, size_t k);
// Whether they drive through a drill passage as the Cars they come in (the Car crosses it at
// the Drill's 8): on a level without the Drill, after a road long enough that every rival is a
// Car on it (one that makes runners Cars, RivalMarkers::kRoadForCar), unless they come as
// Drills.
bool rivalsCarThrough(const SegmentSite& s, size_t k);
// Whether they ride over a drop as they come, as a Car or a Drill that keeps its height: on a
// level without the runner, where the player's vehicles do the same, when only road lies
// between it and the finish (nothing further on needs them on the lower ground).
bool rivalsRideOver(const SegmentSite& s, size_t k);
// Where it makes a rival's Car the runner; none: they cross it as they come.
std::optional<float> rivalsOnFoot(const SegmentSite& s, size_t k);
// Whether they leave a snow as the Bikes its markers make of their SnowMobiles: where the Bike
// rides on to what takes it as it is (the finish, a glide gap, a helicopter wall) over at most
// a road too short for an "AICar" (on which the runner would walk, after halting to change).
bool rivalsBikeOn(const SegmentSite& s, size_t k);
const PlacedSegment* segmentAt(const SegmentSite& s, size_t k);
bool isA(const PlacedSegment* p, Terrain t);

// A climb's and a glide gap's "AICar" stands 4 in front of it (RivalMarkers): after a drop it
// must stand past where a rival that fell is up again.
constexpr float kRoadAfterDropForEntryCar = 11;

// The sheet's cells: X stalls before the far end, S(v) crosses at v and goes on, E(v)
// crosses at v and stops where the terrain ends.
constexpr Crossing X{false, 0, false};
constexpr Crossing S(float v) {
    return {true, v, true};
}
constexpr Crossing E(float v) {
    return {true, v, false};
}

// A row of the sheet: exactly one cell per form (a short row would silently stall the forms
// left out).
template <class... Cells>
constexpr std::array<Crossing, game::kFormCount> row(Cells... cells) {
    static_assert(sizeof...(Cells) == game::kFormCount, "a crossing row has one cell per form");
    return {cells...};
}

// Crossing rows have their columns in form order: Character, Car, Helicopter, Boat, Bike,
// Drill, Roller, QuadBike, Glider, SnowMobile. A form is switched in as switchInFor says:
// road forms and flying forms 3 units before the terrain, the boat and the snowmobile once on
// it (where the runner that brought them was stopped).
constexpr std::array<TerrainKind, kTerrainCount> kCatalogue{{
    {.terrain = Terrain::Road,
     .name = "road",
     .hasLength = true,
     .hasHeight = false,
     .extraLength = 0,
     .size = {1, 500},
     .roadBefore = 0,
     .roadAfter = 0,
     .roadAfterDrop = 0,
     .ground = GroundChange::Level,
     .rivalSettling = false,
     .rivalsOnFootAt = std::nullopt,
     .rivalsTakeDrill = false,
     .build = road,
     .decorate = nullptr,
     .rivalMarkers =
         [](const SegmentSite& s) {
             const bool settling = s.before && terrainKind(s.before->segment.terrain).rivalSettling;
             rivals::RoadAhead ahead{.asDrills = s.before && s.before->segment.terrain == Terrain::Drill &&
                                                 rivalsDrillOn(s, s.index - 1),
                                     .runnerAt = std::nullopt};
             if (s.after) {
                 if (const auto foot = rivalsOnFoot(s, s.index + 1)) ahead.runnerAt = s.after->z0 + *foot;
             }
             RM::road(s.seg, s.at.z0, s.at.z1, s.at.groundBefore, settling, ahead);
         },
     .crossing = row(S(5), S(8), X, X, S(8), S(8), S(8), S(8), X, X)},
    // The boat and the snowmobile ride water at 8 but stop where the road begins; the drill
    // stops as it leaves the water; everything else wades at 2 and goes on.
    {.terrain = Terrain::Water,
     .name = "water",
     .hasLength = true,
     .hasHeight = false,
     .extraLength = 0,
     .size = {4, 200},
     .roadBefore = 0,
     .roadAfter = 0,
     .roadAfterDrop = 0,
     .ground = GroundChange::Level,
     .rivalSettling = false,
     .rivalsOnFootAt = std::nullopt,
     .rivalsTakeDrill = true,
     .build = water,
     .decorate = nullptr,
     .rivalMarkers =
         [](const SegmentSite& s) {
             // Out of the water as a Car where a runner would become one on the road after. Onto
             // a shorter road, as a Car or the runner, whichever costs each rival less (rather
             // than the Boat running aground and dragging on at 0.5 for 3 s): the runner walks
             // the road to what follows, or to the "AICar" in front of a climb or a glide gap.
             if (!s.after || s.after->segment.terrain != Terrain::Road) {
                 RM::water(s.seg, s.at.z0, s.at.z1, s.at.groundBefore, 0);
                 return;
             }
             const float road = s.after->z1 - s.after->z0;
             if (road >= RM::kRoadForCar) {
                 RM::water(s.seg, s.at.z0, s.at.z1, s.at.groundBefore, rivals::kAllRivals);
                 return;
             }
             const bool entryCar = s.twoAfter && (s.twoAfter->segment.terrain == Terrain::Climb ||
                                                  s.twoAfter->segment.terrain == Terrain::GlideGap);
             const float stretch = RM::kBoatOutHalt + road + (entryCar ? RM::kEntryCarAt : 0.0f);
             const rivals::RivalSet toCar =
                 RM::boatCarPays(stretch, rivalsOnFoot(s, s.index + 2).has_value());
             RM::water(s.seg, s.at.z0, s.at.z1, s.at.groundBefore, toCar, rivals::kAllRivals & ~toCar);
         },
     .crossing = row(S(2), S(2), X, E(8), S(2), E(2), S(2), S(2), X, E(8))},
    {.terrain = Terrain::Stairs,
     .name = "stairs",
     .hasLength = true,
     .hasHeight = false,
     .extraLength = 0,
     .size = {2, 60},
     .roadBefore = 4,
     .roadAfter = 0,
     .roadAfterDrop = 0,
     .ground = GroundChange::Level,
     .rivalSettling = false,
     .rivalsOnFootAt = RM::kOnFootAt,
     .rivalsTakeDrill = true,
     .build = stairs,
     .decorate = [](const SegmentSite& s) { shapeStairs(s.seg, s.at); },
     .rivalMarkers = [](const SegmentSite& s) { RM::stairs(s.seg, s.at.z0, s.at.groundBefore); },
     .crossing = row(S(5), X, X, X, X, X, X, X, X, X)},
    // Only the runner climbs (at 1, and on at 7 from the top). The extent is the wall's depth.
    {.terrain = Terrain::Climb,
     .name = "climb",
     .hasLength = false,
     .hasHeight = true,
     .extraLength = 2,
     .size = {1, 6},
     .roadBefore = 5,
     .roadAfter = 0,
     .roadAfterDrop = kRoadAfterDropForEntryCar,
     .ground = GroundChange::UpByHeight,
     .rivalSettling = true,
     .rivalsOnFootAt = std::nullopt,
     .rivalsTakeDrill = false,
     .build = climb,
     .decorate = [](const SegmentSite& s) { shapeClimbWall(s.seg, s.at); },
     .rivalMarkers =
         [](const SegmentSite& s) { RM::climb(s.seg, s.at.z0, s.at.groundBefore, s.at.segment.height); },
     .crossing = row(S(7), X, X, X, X, X, X, X, X, X)},
    // The snowmobile rides snow at 8 and stops at the road after it; the runner and the bike
    // creep through at 1 (the marker ahead keeps overriding the stop inside). The extent adds
    // the neutral ground either side.
    {.terrain = Terrain::Snow,
     .name = "snow",
     .hasLength = true,
     .hasHeight = false,
     .extraLength = 2 * G::kSnowApron,
     .size = {kSnowMinLength, 200},
     .roadBefore = 0,
     .roadAfter = 0,
     .roadAfterDrop = 0,
     .ground = GroundChange::Level,
     .rivalSettling = false,
     .rivalsOnFootAt = RM::kSnowOnFootAt,
     .rivalsTakeDrill = false,
     .build = snow,
     .decorate = [](const SegmentSite& s) { shapeSnow(s.seg, s.at); },
     .rivalMarkers =
         [](const SegmentSite& s) {
             RM::snow(s.seg, s.at.z0, s.at.z1, s.at.groundBefore, G::kSnowApron, rivalsBikeOn(s, s.index));
         },
     .crossing = row(S(1), X, X, X, S(1), X, X, X, X, E(8))},
    {.terrain = Terrain::HeliWall,
     .name = "heli_wall",
     .hasLength = false,
     .hasHeight = true,
     .extraLength = 1,
     .size = {1, 8},
     .roadBefore = 3,
     .roadAfter = 0,
     .roadAfterDrop = 0,
     .ground = GroundChange::UpByHeight,
     .rivalSettling = false,
     .rivalsOnFootAt = std::nullopt,
     .rivalsTakeDrill = true,
     .build = heliWall,
     .decorate = [](const SegmentSite& s) { shapeHeliWall(s.seg, s.at); },
     .rivalMarkers =
         [](const SegmentSite& s) { RM::heliWall(s.seg, s.at.z0, s.at.groundBefore, s.at.segment.height); },
     .crossing = row(X, X, S(5), X, X, X, X, X, X, X)},
    // The glider lifts over, glides down at 8 and is slowed to 1 by the stop once it has come
    // down over the landing road; the roller, which no level offers, simply drives on at its
    // height. The extent adds the take-off and the landing road (segmentExtent).
    {.terrain = Terrain::GlideGap,
     .name = "glide_gap",
     .hasLength = true,
     .hasHeight = false,
     .extraLength = 10,
     .size = {4, 40},
     .roadBefore = 5,
     .roadAfter = 0,
     .roadAfterDrop = kRoadAfterDropForEntryCar,
     .ground = GroundChange::ToGlideLanding,
     .rivalSettling = true,
     .rivalsOnFootAt = std::nullopt,
     .rivalsTakeDrill = false,
     .build = glideGap,
     .decorate = [](const SegmentSite& s) { shapeGlideGap(s.seg, s.at, glideStop(s.at)); },
     .rivalMarkers =
         [](const SegmentSite& s) {
             RM::glideGap(s.seg, s.at.z0, glideStop(s.at), s.at.groundBefore, G::kGlideRise,
                          s.before && s.before->segment.terrain == Terrain::Road &&
                              isA(segmentAt(s, s.index - 2), Terrain::Snow) && rivalsBikeOn(s, s.index - 2));
         },
     .crossing = row(X, X, X, X, X, X, S(8), X, S(8), X)},
    {.terrain = Terrain::Drill,
     .name = "drill",
     .hasLength = true,
     .hasHeight = false,
     .extraLength = 0,
     .size = {2, 200},
     .roadBefore = 3,
     .roadAfter = 0,
     .roadAfterDrop = 0,
     .ground = GroundChange::Level,
     .rivalSettling = false,
     .rivalsOnFootAt = RM::kOnFootAt,
     .rivalsTakeDrill = true,
     .build = drill,
     .decorate =
         [](const SegmentSite& s) {
             shapeDrillPassage(s.seg, s.at);
             decorateDrillPassage(s.seg, s.at.z0, s.at.z1, s.at.groundBefore);
         },
     .rivalMarkers =
         [](const SegmentSite& s) {
             RM::drill(s.seg, s.at.z0, s.at.z1, s.at.groundBefore, rivalsDrillOn(s, s.index),
                       rivalsCarThrough(s, s.index));
         },
     .crossing = row(S(5), S(8), X, X, S(8), S(8), S(8), S(8), X, X)},
    {.terrain = Terrain::Bridge,
     .name = "bridge",
     .hasLength = true,
     .hasHeight = false,
     .extraLength = 0,
     .size = {2, 200},
     .roadBefore = 3,
     .roadAfter = 0,
     .roadAfterDrop = 0,
     .ground = GroundChange::Level,
     .rivalSettling = false,
     .rivalsOnFootAt = RM::kOnFootAt,
     .rivalsTakeDrill = true,
     .build = bridge,
     .decorate = [](const SegmentSite& s) { shapeBridge(s.seg, s.at); },
     .rivalMarkers =
         [](const SegmentSite& s) {
             RM::bridge(s.seg, s.at.z0, s.at.groundBefore, rivalsComeAsDrills(s, s.index));
         },
     .crossing = row(S(5), X, X, X, S(8), X, X, X, X, X)},
    // Only the runner falls (and is caught at 8); vehicles keep their height. The extent
    // holds the edge, the fall and the catch.
    {.terrain = Terrain::Drop,
     .name = "drop",
     .hasLength = false,
     .hasHeight = true,
     .extraLength = 4,
     .size = {1, 6},
     .roadBefore = 4,
     .roadAfter = 8,
     .roadAfterDrop = 0,
     .ground = GroundChange::DownByHeight,
     .rivalSettling = true,
     .rivalsOnFootAt = RM::kDropOnFootAt,
     .rivalsTakeDrill = true,
     .build = drop,
     .decorate = [](const SegmentSite& s) { shapeDrop(s.seg, s.at); },
     .rivalMarkers =
         [](const SegmentSite& s) {
             if (!rivalsRideOver(s, s.index))
                 RM::drop(s.seg, s.at.z0, s.at.groundBefore, rivalsComeAsDrills(s, s.index));
         },
     .crossing = row(S(8), S(8), X, X, S(8), S(8), S(8), S(8), X, X)},
    // Every form that reaches the line is sent on at 15.
    {.terrain = Terrain::Finish,
     .name = "finish",
     .hasLength = false,
     .hasHeight = false,
     .extraLength = 2,
     .size = {0, 0},
     .roadBefore = 0,
     .roadAfter = 0,
     .roadAfterDrop = 0,
     .ground = GroundChange::Level,
     .rivalSettling = false,
     .rivalsOnFootAt = std::nullopt,
     .rivalsTakeDrill = true,
     .build = finish,
     .decorate = [](const SegmentSite& s) { decorateFinish(s.seg, s.at); },
     .rivalMarkers = nullptr,
     .crossing = row(S(15), S(15), X, X, S(15), S(15), S(15), S(15), X, X)},
}};

// Every Terrain value has its entry, in enum order (a value added to Terrain and not here
// leaves a case of this switch out: a warning, an error in the warnings-as-errors build).
constexpr int catalogueIndex(Terrain t) {
    switch (t) {
        case Terrain::Road:
        case Terrain::Water:
        case Terrain::Stairs:
        case Terrain::Climb:
        case Terrain::Snow:
        case Terrain::HeliWall:
        case Terrain::GlideGap:
        case Terrain::Drill:
        case Terrain::Bridge:
        case Terrain::Drop:
        case Terrain::Finish:
            return static_cast<int>(t);
    }
    return -1;
}

constexpr bool catalogueComplete() {
    if (catalogueIndex(Terrain::Finish) != kTerrainCount - 1) return false;
    for (size_t i = 0; i < kCatalogue.size(); ++i) {
        const TerrainKind& k = kCatalogue[i];
        if (catalogueIndex(k.terrain) != static_cast<int>(i) || !k.name || !k.build) return false;
        for (size_t j = 0; j < i; ++j)
            if (std::string_view(k.name) == kCatalogue[j].name) return false;
    }
    return true;
}
static_assert(catalogueComplete(),
              "kCatalogue: an entry out of order, missing, unnamed or without a builder");

const TerrainKind& kindOf(const PlacedSegment& p) {
    return kCatalogue[static_cast<size_t>(catalogueIndex(p.segment.terrain))];
}

// Segment k of the site's course; nullptr past its ends (k wraps below 0).
const PlacedSegment* segmentAt(const SegmentSite& s, size_t k) {
    return k < s.course.size() ? &s.course[k] : nullptr;
}

bool isA(const PlacedSegment* p, Terrain t) {
    return p && p->segment.terrain == t;
}

bool rivalsDrillOn(const SegmentSite& s, size_t k) {
    const PlacedSegment* next = segmentAt(s, k + 1);
    if (!next) return false;
    const PlacedSegment* ahead = isA(next, Terrain::Road) ? segmentAt(s, k + 2) : next;
    return ahead && !isA(ahead, Terrain::Road) && kindOf(*ahead).rivalsTakeDrill && !rivalsCarThrough(s, k);
}

bool rivalsComeAsDrills(const SegmentSite& s, size_t k) {
    const PlacedSegment* before = segmentAt(s, k - 1);
    if (isA(before, Terrain::Drill)) return rivalsDrillOn(s, k - 1);
    return isA(before, Terrain::Road) && isA(segmentAt(s, k - 2), Terrain::Drill) && rivalsDrillOn(s, k - 2);
}

bool rivalsCarThrough(const SegmentSite& s, size_t k) {
    const PlacedSegment* before = segmentAt(s, k - 1);
    return !s.drillOffered && isA(segmentAt(s, k), Terrain::Drill) && isA(before, Terrain::Road) &&
           before->z1 - before->z0 >= RM::kRoadForCar && !rivalsComeAsDrills(s, k);
}

bool rivalsRideOver(const SegmentSite& s, size_t k) {
    if (s.runnerOffered || !isA(segmentAt(s, k), Terrain::Drop)) return false;
    for (size_t j = k + 1; j < s.course.size(); ++j) {
        if (isA(&s.course[j], Terrain::Finish)) return true;
        if (!isA(&s.course[j], Terrain::Road)) return false;
    }
    return false;
}

bool rivalsBikeOn(const SegmentSite& s, size_t k) {
    const PlacedSegment* next = segmentAt(s, k + 1);
    if (!isA(segmentAt(s, k), Terrain::Snow) || !next) return false;
    if (isA(next, Terrain::Finish)) return true;
    const PlacedSegment* beyond = segmentAt(s, k + 2);
    return isA(next, Terrain::Road) && next->z1 - next->z0 < RM::kRoadForCar &&
           (isA(beyond, Terrain::Finish) || isA(beyond, Terrain::GlideGap) || isA(beyond, Terrain::HeliWall));
}

std::optional<float> rivalsOnFoot(const SegmentSite& s, size_t k) {
    const PlacedSegment* p = segmentAt(s, k);
    if (!p || rivalsRideOver(s, k) || rivalsCarThrough(s, k)) return std::nullopt;
    return kindOf(*p).rivalsOnFootAt;
}

}  // namespace

const TerrainKind& terrainKind(Terrain t) {
    const int i = catalogueIndex(t);
    if (i < 0 || i >= kTerrainCount) {
        // A value cast from outside the enum: there is no entry to hand out, in any build.
        std::fprintf(stderr, "terrain catalogue: a Terrain value outside the catalogue (%d)\n",
                     static_cast<int>(t));
        std::abort();
    }
    return kCatalogue[static_cast<size_t>(i)];
}

const std::array<TerrainKind, kTerrainCount>& terrainCatalogue() {
    return kCatalogue;
}

// The course file's names (CourseData.h), from the catalogue.

const char* terrainName(Terrain t) {
    return terrainKind(t).name;
}

std::optional<Terrain> terrainFromName(const std::string& name) {
    for (const TerrainKind& k : kCatalogue)
        if (name == k.name) return k.terrain;
    return std::nullopt;
}

const std::vector<Terrain>& allTerrains() {
    static const std::vector<Terrain> all = [] {
        std::vector<Terrain> v;
        for (const TerrainKind& k : kCatalogue) v.push_back(k.terrain);
        return v;
    }();
    return all;
}

}  // namespace content
