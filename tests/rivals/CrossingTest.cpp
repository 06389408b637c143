// Every terrain kind, with every form a rival can arrive in: the three rivals get across on a
// one-terrain course built by the course builder with the rival markers, in the terrain's own
// form, within a bounded time, and leave it on the ground in a road form. And all three rivals
// reach the finish of every level of the game's course file.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "RivalCourse.h"
#include "RivalRig.h"
#include "content/CourseCheck.h"
#include "content/CourseData.h"
#include "content/TerrainCatalogue.h"

namespace rivals_test {
namespace {

using content::Terrain;

struct CrossingCase {
    Terrain terrain;
    float length;  // or height for climbs, helicopter walls and drops
    Form arrives;
    Form crossesAs;  // shown somewhere over the terrain
    double within;   // seconds from 12 before the terrain to 10 past it
};

std::ostream& operator<<(std::ostream& o, const CrossingCase& c) {
    return o << content::terrainName(c.terrain) << " " << c.length << " arriving as "
             << game::formInfo(c.arrives).name;
}

content::Segment segment(Terrain t, float v) {
    content::Segment s{t, 0, 0};
    if (t == Terrain::Climb || t == Terrain::HeliWall || t == Terrain::Drop)
        s.height = v;
    else
        s.length = v;
    return s;
}

// Level 9 offers the runner, the Drill and the Car (the rivals take the Drill through a drill
// passage only where the level offers it).
constexpr int kLevel = 9;

// Level `level`'s course of `start`, then `next` (of length or height `size`) with 20 of road
// after it, then the finish; `next` may be the finish itself.
content::LevelCourse endingWith(std::vector<content::Segment> start, Terrain next, float size,
                                int level = kLevel) {
    content::LevelCourse course{level, std::move(start)};
    if (next != Terrain::Finish) {
        course.segments.push_back(segment(next, size));
        course.segments.push_back({Terrain::Road, 20, 0});
    }
    course.segments.push_back({Terrain::Finish, 0, 0});
    return course;
}

const CrossingCase kCrossings[] = {
    {Terrain::Road, 20, Form::Car, Form::Car, 10},
    {Terrain::Road, 20, Form::Character, Form::Car, 10},
    {Terrain::Water, 20, Form::Car, Form::Boat, 16},
    {Terrain::Water, 24, Form::Character, Form::Boat, 16},
    {Terrain::Stairs, 10, Form::Car, Form::Character, 12},
    {Terrain::Stairs, 12, Form::Character, Form::Character, 12},
    {Terrain::Climb, 4, Form::Car, Form::Character, 16},
    {Terrain::Climb, 6, Form::Car, Form::Character, 16},
    {Terrain::Climb, 5, Form::Character, Form::Character, 16},
    {Terrain::Snow, 35, Form::Car, Form::SnowMobile, 22},
    {Terrain::Snow, 40, Form::Character, Form::SnowMobile, 22},
    {Terrain::HeliWall, 5, Form::Car, Form::Helicopter, 12},
    {Terrain::HeliWall, 7, Form::Character, Form::Helicopter, 14},
    {Terrain::GlideGap, 14, Form::Car, Form::Glider, 20},
    {Terrain::GlideGap, 16, Form::Character, Form::Glider, 20},
    {Terrain::Drill, 16, Form::Car, Form::Drill, 16},
    {Terrain::Drill, 12, Form::Character, Form::Drill, 16},
    {Terrain::Bridge, 12, Form::Car, Form::Character, 14},
    {Terrain::Bridge, 10, Form::Character, Form::Character, 14},
    {Terrain::Drop, 3, Form::Car, Form::Character, 14},
    {Terrain::Drop, 2, Form::Character, Form::Character, 14},
    {Terrain::Finish, 0, Form::Car, Form::Car, 10},
    {Terrain::Finish, 0, Form::Character, Form::Character, 10},
};

class Crossing : public ::testing::TestWithParam<CrossingCase> {};

TEST_P(Crossing, AllThreeRivalsGetAcrossInTheTerrainsForm) {
    const CrossingCase& c = GetParam();
    RivalRig rig;
    content::LevelCourse course{
        kLevel, {{Terrain::Road, 20, 0}, segment(c.terrain, c.length), {Terrain::Road, 20, 0}}};
    if (c.terrain != Terrain::Finish) course.segments.push_back({Terrain::Finish, 0, 0});
    GameObject& holder = rig.world.createObject("Course");
    content::BuiltCourse built = buildRivalCourse(rig.world, course, holder);
    const content::PlacedSegment& t = built.layout.segments[1];
    const float startZ = t.z0 - 12, endZ = t.z1 + 10;

    for (int i = 0; i < 3; ++i) {
        rig.rival(i).transform().setPosition({kLanes[i], t.groundBefore, startZ});
        rig.become(i, c.arrives);
        rig.controller(i).moveSpeed = c.arrives == Form::Car ? 8.0f : 5.0f;
        rig.controller(i).setEnabled(true);
    }
    std::set<Form> seen[3];
    double crossedAt[3] = {-1, -1, -1};
    auto bodyZ = [&](int i) { return rig.body(i, rig.shownForm(i)).transform().position().z; };
    rig.runUntil(
        [&] {
            bool all = true;
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(rig.shownCount(i), 1) << "rival " << i + 1 << " at z " << bodyZ(i);
                const float z = bodyZ(i);
                if (z >= t.z0 - 2.5f && z <= t.z1) seen[i].insert(rig.shownForm(i));
                if (crossedAt[i] < 0 && z > endZ && !rig.controller(i).once)
                    crossedAt[i] = rig.world.time().time;
                all = all && crossedAt[i] >= 0;
            }
            return all;
        },
        c.within + 5);

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("rival " + std::to_string(i + 1));
        ASSERT_GE(crossedAt[i], 0) << "stuck at z " << bodyZ(i) << " as "
                                   << game::formInfo(rig.shownForm(i)).name << " speed "
                                   << rig.controller(i).moveSpeed << " enabled "
                                   << rig.controller(i).enabled();
        EXPECT_LE(crossedAt[i], c.within);
        EXPECT_TRUE(seen[i].count(c.crossesAs)) << "never crossed as " << game::formInfo(c.crossesAs).name;
        // A drill passage followed by the finish leaves the rivals driving on as Drills.
        const Form leaves = rig.shownForm(i);
        EXPECT_TRUE(leaves == Form::Car || leaves == Form::Character ||
                    (c.terrain == Terrain::Drill && leaves == Form::Drill))
            << "left as " << game::formInfo(leaves).name;
        EXPECT_NEAR(rig.basePosition(i).y, t.groundAfter, 0.45f) << "on the ground after the terrain";
        EXPECT_TRUE(rig.controller(i).enabled());
        EXPECT_FALSE(rig.controller(i).Isclimbing);
        EXPECT_GT(rig.controller(i).moveSpeed, 4.9f);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Crossing, ::testing::ValuesIn(kCrossings));

// After a drill passage and a road the rivals drive on as Drills into what takes one as it is,
// and are made runners only where what follows needs it; they never stand at a Car marker
// (an "AICar" halts a Drill for good: its change finds no body to swap).
struct AfterDrillCase {
    Terrain next;
    float size;
    bool drillsOn;  // the rivals are Drills on the road between
};

std::ostream& operator<<(std::ostream& o, const AfterDrillCase& c) {
    return o << content::terrainName(c.next) << " " << c.size;
}

const AfterDrillCase kAfterDrill[] = {
    {Terrain::Stairs, 10, true},    {Terrain::Drop, 3, true},     {Terrain::Bridge, 12, true},
    {Terrain::Water, 12, true},     {Terrain::HeliWall, 5, true}, {Terrain::Drill, 10, true},
    {Terrain::Finish, 0, true},     {Terrain::Climb, 4, false},   {Terrain::Snow, 40, false},
    {Terrain::GlideGap, 12, false},
};

class AfterDrill : public ::testing::TestWithParam<AfterDrillCase> {};

TEST_P(AfterDrill, TheRivalsDriveOnAsDrillsWhereWhatFollowsTakesThem) {
    const AfterDrillCase& c = GetParam();
    RivalRig rig;
    const content::LevelCourse course =
        endingWith({{Terrain::Road, 20, 0}, {Terrain::Drill, 12, 0}, {Terrain::Road, 20, 0}}, c.next, c.size);
    GameObject& holder = rig.world.createObject("Course");
    content::BuiltCourse built = buildRivalCourse(rig.world, course, holder);
    const content::PlacedSegment& between = built.layout.segments[2];
    const float endZ = built.layout.finishZ + 1;
    rig.startAll(built.layout.segments[1].z0 - 12);
    std::set<Form> onRoad[3];
    const RivalRig::Times at = rig.passTimes(endZ, 60, RivalRig::Follow::Rival, [&](int i) {
        const float z = rig.z(i, RivalRig::Follow::ShownBody);
        if (z > between.z0 + 1 && z < between.z1 - 6) onRoad[i].insert(rig.shownForm(i));
    });
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("rival " + std::to_string(i + 1));
        ASSERT_GE(at[i], 0) << "stuck at z " << rig.rival(i).transform().position().z << " as "
                            << game::formInfo(rig.shownForm(i)).name << " speed "
                            << rig.controller(i).moveSpeed << " enabled " << rig.controller(i).enabled();
        EXPECT_EQ(onRoad[i].count(Form::Drill) == 1, c.drillsOn);
        EXPECT_EQ(onRoad[i].size(), 1u);
        EXPECT_NEAR(rig.basePosition(i).y, built.layout.segments.back().groundBefore, 0.45f);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, AfterDrill, ::testing::ValuesIn(kAfterDrill));

// A drill passage on a level without the Drill, after a road on which every rival is a Car:
// the rivals drive through it as Cars (the Car crosses it at the Drill's 8), without halting to
// change, and leave it as Cars for whatever follows. After a short road (rivals still runners)
// or on a level with the Drill they take the Drill.
struct ThroughDrillCase {
    int level;
    float roadBefore;
    Terrain next;
    float size;
    bool carsThrough;
};

void PrintTo(const ThroughDrillCase& c, std::ostream* o) {
    *o << "level " << c.level << ", road " << c.roadBefore << ", then " << content::terrainName(c.next) << " "
       << c.size;
}

// Level 0 offers the runner and the Car.
const ThroughDrillCase kThroughDrill[] = {
    {0, 20, Terrain::Finish, 0, true},      {0, 16, Terrain::Climb, 4, true},
    {0, 20, Terrain::Drill, 10, true},      {0, 20, Terrain::Stairs, 10, true},
    {0, 10, Terrain::Finish, 0, false},     {kLevel, 20, Terrain::Finish, 0, false},
    {kLevel, 20, Terrain::Climb, 4, false},
};

class ThroughDrill : public ::testing::TestWithParam<ThroughDrillCase> {};

TEST_P(ThroughDrill, TheRivalsDriveThroughAsCarsWhereNoDrillIsOnOffer) {
    const ThroughDrillCase& c = GetParam();
    RivalRig rig;
    const content::LevelCourse course =
        endingWith({{Terrain::Road, c.roadBefore, 0}, {Terrain::Drill, 12, 0}, {Terrain::Road, 20, 0}},
                   c.next, c.size, c.level);
    ASSERT_TRUE(content::courseFaults(course, "test").empty());
    GameObject& holder = rig.world.createObject("Course");
    content::BuiltCourse built = buildRivalCourse(rig.world, course, holder);
    const content::PlacedSegment& drill = built.layout.segments[1];
    rig.startAll(built.layout.segments[0].z0);
    std::set<Form> inDrill[3];
    const RivalRig::Times at =
        rig.passTimes(built.layout.finishZ + 1, 60, RivalRig::Follow::Rival, [&](int i) {
            const float z = rig.z(i, RivalRig::Follow::ShownBody);
            if (z > drill.z0 - 3 && z < drill.z1) inDrill[i].insert(rig.shownForm(i));
        });
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("rival " + std::to_string(i + 1));
        ASSERT_GE(at[i], 0) << "stuck at z " << rig.rival(i).transform().position().z << " as "
                            << game::formInfo(rig.shownForm(i)).name;
        EXPECT_EQ(inDrill[i].count(Form::Drill) == 1, !c.carsThrough);
        if (c.carsThrough) {
            EXPECT_EQ(inDrill[i], std::set<Form>{Form::Car});
        }
        EXPECT_NEAR(rig.basePosition(i).y, built.layout.segments.back().groundBefore, 0.45f);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ThroughDrill, ::testing::ValuesIn(kThroughDrill));

// Out of a snow the rivals ride on as the Bikes its markers make of their SnowMobiles to what
// takes a Bike as it is (the finish, a glide gap, a helicopter wall) over a road too short for
// an "AICar"; elsewhere its far end makes them runners (and a long road then Cars).
struct AfterSnowCase {
    float road;  // 0: none
    Terrain next;
    float size;
    Form leavesAs;  // just past the snow
};

void PrintTo(const AfterSnowCase& c, std::ostream* o) {
    *o << "road " << c.road << ", " << content::terrainName(c.next) << " " << c.size;
}

const AfterSnowCase kAfterSnow[] = {
    {8, Terrain::GlideGap, 12, Form::Bike},   {5, Terrain::HeliWall, 5, Form::Bike},
    {8, Terrain::Finish, 0, Form::Bike},      {0, Terrain::Finish, 0, Form::Bike},
    {20, Terrain::GlideGap, 12, Form::Car},   {8, Terrain::Stairs, 10, Form::Character},
    {8, Terrain::Drill, 10, Form::Character},
};

class AfterSnow : public ::testing::TestWithParam<AfterSnowCase> {};

TEST_P(AfterSnow, TheRivalsRideOnAsBikesToWhatTakesThem) {
    const AfterSnowCase& c = GetParam();
    RivalRig rig;
    std::vector<content::Segment> start{{Terrain::Road, 20, 0}, {Terrain::Snow, 40, 0}};
    if (c.road > 0) start.push_back({Terrain::Road, c.road, 0});
    // Level 17 offers the snowmobile, the Drill and the glider.
    const content::LevelCourse course = endingWith(start, c.next, c.size, 17);
    GameObject& holder = rig.world.createObject("Course");
    content::BuiltCourse built = buildRivalCourse(rig.world, course, holder);
    const content::PlacedSegment& snow = built.layout.segments[1];
    rig.startAll(snow.z0 - 12);
    Form leaves[3] = {Form::Roller, Form::Roller, Form::Roller};
    const RivalRig::Times at =
        rig.passTimes(built.layout.finishZ + 1, 80, RivalRig::Follow::Rival, [&](int i) {
            if (leaves[i] == Form::Roller && rig.z(i, RivalRig::Follow::ShownBody) > snow.z1 + 0.5f)
                leaves[i] = rig.shownForm(i);
        });
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("rival " + std::to_string(i + 1));
        ASSERT_GE(at[i], 0) << "stuck at z " << rig.rival(i).transform().position().z << " as "
                            << game::formInfo(rig.shownForm(i)).name << " speed "
                            << rig.controller(i).moveSpeed;
        EXPECT_STREQ(game::formInfo(leaves[i]).name, game::formInfo(c.leavesAs).name);
        EXPECT_NEAR(rig.basePosition(i).y, built.layout.segments.back().groundBefore, 0.45f);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, AfterSnow, ::testing::ValuesIn(kAfterSnow));

// Before stairs a rival takes the Car on the road only where it pays for that rival: it
// reaches the stairs no later than its runner walking the road, however long the road.
class CarBeforeStairs : public ::testing::TestWithParam<float> {};

TEST_P(CarBeforeStairs, NoRivalLosesTimeByTheCar) {
    RivalRig rig;
    const content::LevelCourse course{0,
                                      {{Terrain::Road, GetParam(), 0},
                                       {Terrain::Stairs, 10, 0},
                                       {Terrain::Road, 20, 0},
                                       {Terrain::Finish, 0, 0}}};
    GameObject& holder = rig.world.createObject("Course");
    content::BuiltCourse built = buildRivalCourse(rig.world, course, holder);
    const content::PlacedSegment& road = built.layout.segments[0];
    const float stairs = built.layout.segments[1].z0;
    rig.startAll(road.z0);
    const RivalRig::Times at = rig.passTimes(stairs, 40, RivalRig::Follow::ShownBody);
    const double walk = (stairs - road.z0) / 5.0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(at[i], 0) << "rival " << i + 1;
        // A frame or two of slack for the halt at the Car marker.
        EXPECT_LE(at[i], walk + 0.05) << "rival " << i + 1 << " on a road of " << GetParam();
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, CarBeforeStairs, ::testing::Values(10.0f, 16.0f, 20.0f, 26.0f, 32.0f, 45.0f));

// The rivals' Boat is made on the water: a road that ends just before the water (a short road
// after another) must not run it aground at once, which costs a rival 3 s at 0.5 and a
// second halt at the water's edge.
class ShortRoadBeforeWater : public ::testing::TestWithParam<float> {};

TEST_P(ShortRoadBeforeWater, TheBoatRunsAgroundOnlyAtTheFarSide) {
    RivalRig rig;
    const content::LevelCourse course{0,
                                      {{Terrain::Road, 20, 0},
                                       {Terrain::Road, GetParam(), 0},
                                       {Terrain::Water, 14, 0},
                                       {Terrain::Road, 10, 0},
                                       {Terrain::Finish, 0, 0}}};
    GameObject& holder = rig.world.createObject("Course");
    content::BuiltCourse built = buildRivalCourse(rig.world, course, holder);
    const content::PlacedSegment& water = built.layout.segments[2];
    rig.startAll(water.z0 - 12);
    bool draggedEarly[3] = {false, false, false};
    const RivalRig::Times at = rig.passTimes(water.z1 - 3, 30, RivalRig::Follow::ShownBody, [&](int i) {
        if (rig.z(i, RivalRig::Follow::ShownBody) < water.z1 - 2 && rig.controller(i).moveSpeed == 0.5f)
            draggedEarly[i] = true;
    });
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("rival " + std::to_string(i + 1));
        EXPECT_GE(at[i], 0);
        EXPECT_FALSE(draggedEarly[i]) << "ran aground before the far side";
        // The runner to the edge, one halt for the Boat, the water at 8 (short of where it
        // leaves the water).
        EXPECT_LE(at[i], 12 / 5.0 + 2 + 11 / 8.0 + 0.3);
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, ShortRoadBeforeWater, ::testing::Values(0.5f, 1.0f, 2.0f, 6.0f));

// Out of the water onto a short road: each rival's Boat is made a Car or the runner on the
// water, whichever costs that rival less (the Car's change halts the third rival 3 s, the
// runner's 2 s but it walks the road at 5, and before what is entered on foot the Car halts
// again), and no Boat runs aground (3 s dragging at 0.5).
struct WaterExitCase {
    float road;
    Terrain next;
    float size;
    rivals::RivalSet asCar;
};

std::ostream& operator<<(std::ostream& o, const WaterExitCase& c) {
    return o << "road " << c.road << ", " << content::terrainName(c.next) << " " << c.size;
}

const WaterExitCase kWaterExits[] = {
    {8, Terrain::Climb, 3, 0b011},  {8, Terrain::HeliWall, 5, 0b011}, {3, Terrain::HeliWall, 5, 0b011},
    {8, Terrain::Finish, 0, 0b011}, {12, Terrain::Finish, 0, 0b111},  {8, Terrain::Stairs, 10, 0b001},
    {8, Terrain::Drop, 2, 0b001},
};

class WaterExit : public ::testing::TestWithParam<WaterExitCase> {};

TEST_P(WaterExit, EachBoatLeavesInTheFormThatCostsItLeast) {
    const WaterExitCase& c = GetParam();
    RivalRig rig;
    const content::LevelCourse course = endingWith(
        {{Terrain::Road, 20, 0}, {Terrain::Water, 12, 0}, {Terrain::Road, c.road, 0}}, c.next, c.size);
    GameObject& holder = rig.world.createObject("Course");
    content::BuiltCourse built = buildRivalCourse(rig.world, course, holder);
    const content::PlacedSegment& water = built.layout.segments[1];
    const float endZ = built.layout.finishZ + 1;
    rig.startAll(water.z0 - 6);
    bool dragged[3] = {false, false, false};
    Form leaves[3] = {Form::Boat, Form::Boat, Form::Boat};
    const RivalRig::Times at = rig.passTimes(endZ, 60, RivalRig::Follow::Rival, [&](int i) {
        dragged[i] = dragged[i] || rig.controller(i).moveSpeed == 0.5f;
        if (leaves[i] == Form::Boat && rig.z(i, RivalRig::Follow::ShownBody) > water.z1)
            leaves[i] = rig.shownForm(i);
    });
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("rival " + std::to_string(i + 1));
        ASSERT_GE(at[i], 0) << "stuck as " << game::formInfo(rig.shownForm(i)).name;
        EXPECT_FALSE(dragged[i]) << "ran aground";
        EXPECT_STREQ(game::formInfo(leaves[i]).name,
                     game::formInfo((c.asCar >> i) & 1u ? Form::Car : Form::Character).name);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WaterExit, ::testing::ValuesIn(kWaterExits));

// A drop, the least road the course check allows after it before a climb or a glide gap, and
// that terrain: a rival that fell senses nothing until it is up again, and must be up before
// the terrain's "AICar" (a runner reaching a climb would climb on at its running speed, through
// the wall and up for ever).
struct AfterDropCase {
    float drop;
    Terrain next;
    float size;
};

void PrintTo(const AfterDropCase& c, std::ostream* o) {
    *o << "drop " << c.drop << ", " << content::terrainName(c.next) << " " << c.size;
}

const AfterDropCase kAfterDrop[] = {
    {3, Terrain::Climb, 3},     {6, Terrain::Climb, 6},    {1, Terrain::Climb, 1},
    {3, Terrain::GlideGap, 12}, {1, Terrain::GlideGap, 4},
};

class AfterADrop : public ::testing::TestWithParam<AfterDropCase> {};

TEST_P(AfterADrop, TheRivalsAreUpBeforeTheNextTerrainsCarMarker) {
    const AfterDropCase& c = GetParam();
    RivalRig rig;
    // Level 5 offers the runner and the glider.
    const content::LevelCourse course{5,
                                      {{Terrain::Road, 20, 0},
                                       segment(Terrain::Drop, c.drop),
                                       {Terrain::Road, content::terrainKind(c.next).roadAfterDrop, 0},
                                       segment(c.next, c.size),
                                       {Terrain::Road, 20, 0},
                                       {Terrain::Finish, 0, 0}}};
    ASSERT_TRUE(content::courseFaults(course, "test").empty());
    GameObject& holder = rig.world.createObject("Course");
    content::BuiltCourse built = buildRivalCourse(rig.world, course, holder);
    const content::PlacedSegment& drop = built.layout.segments[1];
    const float endZ = built.layout.finishZ + 1;
    rig.startAll(drop.z0 - 8);
    float baseAt[3] = {0, 0, 0};
    const RivalRig::Times at = rig.passTimes(endZ, 60, RivalRig::Follow::Rival, RivalRig::Nothing{},
                                             [&](int i) { baseAt[i] = rig.basePosition(i).y; });
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("rival " + std::to_string(i + 1));
        ASSERT_GE(at[i], 0) << "stuck as " << game::formInfo(rig.shownForm(i)).name;
        EXPECT_NEAR(baseAt[i], built.layout.segments.back().groundBefore, 0.45f) << "left its ground";
        EXPECT_FALSE(rig.controller(i).Isclimbing);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, AfterADrop, ::testing::ValuesIn(kAfterDrop));

// A drop with only road after it to the finish, on a level without the runner (the player's
// vehicles ride on over it at their height): the rivals ride over it as they come, with no
// halt for a change to the runner. Where the level offers the runner, or something further on
// needs them on the lower ground, they come down as runners.
struct OverADropCase {
    int level;
    Terrain next;  // after the drop's road
    float size;
    bool ridesOver;
};

void PrintTo(const OverADropCase& c, std::ostream* o) {
    *o << "level " << c.level << ", then " << content::terrainName(c.next) << " " << c.size;
}

// Level 6 offers the helicopter, the drill and the car; level 0 the runner and the car.
const OverADropCase kOverADrop[] = {
    {6, Terrain::Finish, 0, true},
    {6, Terrain::HeliWall, 3, false},
    {6, Terrain::Drill, 10, false},
    {0, Terrain::Finish, 0, false},
};

class OverADrop : public ::testing::TestWithParam<OverADropCase> {};

TEST_P(OverADrop, TheRivalsRideOverItOnlyWhereThePlayerMustAndNothingFollows) {
    const OverADropCase& c = GetParam();
    RivalRig rig;
    content::LevelCourse course{c.level,
                                {{Terrain::Road, 20, 0}, segment(Terrain::Drop, 3), {Terrain::Road, 20, 0}}};
    if (c.next != Terrain::Finish) {
        course.segments.push_back(segment(c.next, c.size));
        course.segments.push_back({Terrain::Road, 20, 0});
    }
    course.segments.push_back({Terrain::Finish, 0, 0});
    ASSERT_TRUE(content::courseFaults(course, "test").empty());
    GameObject& holder = rig.world.createObject("Course");
    content::BuiltCourse built = buildRivalCourse(rig.world, course, holder);
    const content::PlacedSegment& drop = built.layout.segments[1];
    const float startZ = drop.z0 - 12, endZ = built.layout.finishZ + 1;
    for (int i = 0; i < 3; ++i) {
        rig.rival(i).transform().setPosition({kLanes[i], 0, startZ});
        rig.become(i, Form::Car);
        rig.controller(i).moveSpeed = 8;
        rig.controller(i).setEnabled(true);
    }
    bool walked[3] = {false, false, false};
    const double t0 = rig.world.time().time;
    const RivalRig::Times at = rig.passTimes(endZ, 60, RivalRig::Follow::Rival, [&](int i) {
        walked[i] = walked[i] || rig.shownForm(i) == Form::Character;
    });
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("rival " + std::to_string(i + 1));
        ASSERT_GE(at[i], 0) << "stuck as " << game::formInfo(rig.shownForm(i)).name;
        EXPECT_EQ(walked[i], !c.ridesOver);
        // Riding over: the Car all the way at 8 (two frames of slack).
        if (c.ridesOver) {
            EXPECT_LE(at[i] - t0, (endZ - startZ) / 8.0 + 0.05);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, OverADrop, ::testing::ValuesIn(kOverADrop));

// Every level of the game: the rivals start as runners on their start marks and all three
// pass the finish line, each within a bound that leaves room for every halt on the way.
class Levels : public ::testing::TestWithParam<int> {};

TEST_P(Levels, AllThreeRivalsReachTheFinish) {
    static const content::CourseLoad load = content::loadCourseFile(content::defaultCourseFile());
    ASSERT_TRUE(load.ok());
    const content::LevelCourse* course = load.file.level(GetParam());
    ASSERT_NE(course, nullptr);
    RivalRig rig;
    GameObject& holder = rig.world.createObject("Course");
    content::BuiltCourse built = buildRivalCourse(rig.world, *course, holder);
    for (int i = 0; i < 3; ++i) {
        rig.rival(i).transform().setPosition(built.marks.rivals[i]->transform().position());
        rig.controller(i).setEnabled(true);
    }
    const float finish = built.layout.finishZ;
    const float finishGround = built.layout.segments.back().groundBefore;
    float baseAt[3] = {0, 0, 0};
    const RivalRig::Times at = rig.passTimes(finish + 1, 150, RivalRig::Follow::Rival, RivalRig::Nothing{},
                                             [&](int i) { baseAt[i] = rig.basePosition(i).y; });
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(at[i], 0) << "rival " << i + 1 << " stuck at z " << rig.rival(i).transform().position().z
                            << " (finish " << finish << ") as " << game::formInfo(rig.shownForm(i)).name;
        EXPECT_NEAR(baseAt[i], finishGround, 0.45f) << "rival " << i + 1 << " crossed the line on its ground";
        // A runner at 5 over the whole course, plus 4 s for each terrain's halts.
        EXPECT_LE(at[i], finish / 5 + 4 * static_cast<double>(course->segments.size()) / 2)
            << "rival " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Game, Levels, ::testing::Range(0, content::kLevelCount));

}  // namespace
}  // namespace rivals_test
