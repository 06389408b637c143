// Whether a course can be played with its level's forms: one fault line per segment that none
// of them crosses, per segment without the road its kind needs before it, per two segments of
// a kind in a row, and per length or height outside what its terrain kind's rules handle.
#include <gtest/gtest.h>

#include "content/CourseCheck.h"

using namespace content;
using game::Form;

namespace {

// Vectors compare element by element, so the order of the forms is checked as well as the set. The
// expected faults in the table below depend on these lists: changing a level's forms can turn a
// good course there into a faulty one.
TEST(CourseCheckTest, OfferedFormsAreTheLevelsButtons) {
    // Level 0 has no glider, which is why the table below expects a fault for a 12 long glide gap
    // there, although the 20 of road before it is plenty.
    EXPECT_EQ(offeredForms(0), (std::vector<Form>{Form::Character, Form::Car}));
    // Level 5 has both the glider and the runner, so the table uses it for the distances around
    // glide gaps and drops: there a fault comes from the road being too short and not from a form
    // that is not on offer.
    EXPECT_EQ(offeredForms(5), (std::vector<Form>{Form::Glider, Form::QuadBike, Form::Character}));
    // A level need not offer the runner: this one does not.
    EXPECT_EQ(offeredForms(17), (std::vector<Form>{Form::SnowMobile, Form::Drill, Form::Glider}));
    // Level indexes run from 0 to 19, so 20 is the first one past the end; it gives an empty list
    // and not an error.
    EXPECT_TRUE(offeredForms(20).empty());
}

// Each course goes through courseFaults whole, and the complete list must match in order, so a
// surplus fault fails a case just as a missing one does. Segments are counted from 1 in the
// messages. The form in hand matters as well as the buttons: on level 2 stairs pass while the
// racer is still the starting runner, but not after a heli_wall, because the runner is not among
// that level's buttons and cannot be chosen again.
TEST(CourseCheckTest, FaultsNameTheLevelTheSegmentAndWhatIsWrong) {
    // The course starts with its level index, which decides the forms on offer; each segment then
    // gives terrain, length and height. Limits are inclusive, and cases sit on both sides of them:
    // 4.5 of road before a climb is a fault and 5 is not, 7.5 after a drop is a fault and 8 is
    // not. A climb after a drop needs more: 10.5 fails, 11 passes. The run-up before the first
    // segment counts as road, so a glide gap may come first, and a drop directly before the finish
    // needs no road after it.
    struct Case {
        const char* what;
        LevelCourse course;
        std::vector<std::string> faults;
    } cases[] = {
        {"a good course",
         {3,
          {{Terrain::Road, 20, 0},
           {Terrain::GlideGap, 12, 0},
           {Terrain::Road, 10, 0},
           {Terrain::Finish, 0, 0}}},
         {}},
        // Level 2 offers the helicopter, the car and the boat: past the wall no runner is to
        // hand for the stairs.
        {"stairs after the runner is gone",
         {2,
          {{Terrain::Road, 20, 0},
           {Terrain::HeliWall, 0, 4},
           {Terrain::Stairs, 10, 0},
           {Terrain::Road, 10, 0},
           {Terrain::Finish, 0, 0}}},
         {"c.toml: level 2: segment 3: stairs is crossed by none of the forms the level offers"}},
        {"stairs the starting runner still takes",
         {2,
          {{Terrain::Road, 20, 0},
           {Terrain::Stairs, 10, 0},
           {Terrain::Road, 10, 0},
           {Terrain::Finish, 0, 0}}},
         {}},
        {"a glide gap on a level without the glider",
         {0,
          {{Terrain::Road, 20, 0},
           {Terrain::GlideGap, 12, 0},
           {Terrain::Road, 10, 0},
           {Terrain::Finish, 0, 0}}},
         {"c.toml: level 0: segment 2: glide_gap is crossed by none of the forms the level offers"}},
        {"a glide gap straight after stairs",
         {5,
          {{Terrain::Stairs, 10, 0},
           {Terrain::GlideGap, 12, 0},
           {Terrain::Road, 10, 0},
           {Terrain::Finish, 0, 0}}},
         {"c.toml: level 5: segment 2: glide_gap needs at least 5 of road before its take-off, where the "
          "glider is switched in"}},
        {"a glide gap after too short a road",
         {5,
          {{Terrain::Road, 4, 0},
           {Terrain::GlideGap, 12, 0},
           {Terrain::Road, 10, 0},
           {Terrain::Finish, 0, 0}}},
         {"c.toml: level 5: segment 2: glide_gap needs at least 5 of road before its take-off, where the "
          "glider is switched in"}},
        {"a glide gap first, from the run-up",
         {5, {{Terrain::GlideGap, 12, 0}, {Terrain::Road, 10, 0}, {Terrain::Finish, 0, 0}}},
         {}},
        {"sizes out of range, both ends",
         {4,
          {{Terrain::Road, 20, 0},
           {Terrain::Water, 3, 0},
           {Terrain::Road, 501, 0},
           {Terrain::Climb, 0, 6.5f},
           {Terrain::Road, 10, 0},
           {Terrain::Finish, 0, 0}}},
         {"c.toml: level 4: segment 2: water length 3 is outside 4 to 200",
          "c.toml: level 4: segment 3: road length 501 is outside 1 to 500",
          "c.toml: level 4: segment 4: climb height 6.5 is outside 1 to 6"}},
        {"sizes at the ends of their ranges",
         {4,
          {{Terrain::Road, 1, 0},
           {Terrain::Water, 200, 0},
           {Terrain::Road, 500, 0},
           {Terrain::Climb, 0, 6},
           {Terrain::Road, 10, 0},
           {Terrain::Finish, 0, 0}}},
         {}},
        // Level 4 offers the runner, the car and the boat.
        {"a climb straight after water, a drop straight after a climb",
         {4,
          {{Terrain::Road, 20, 0},
           {Terrain::Water, 10, 0},
           {Terrain::Climb, 0, 3},
           {Terrain::Drop, 0, 2},
           {Terrain::Road, 10, 0},
           {Terrain::Finish, 0, 0}}},
         {"c.toml: level 4: segment 3: climb needs at least 5 of road before it, where the racers change "
          "form for it",
          "c.toml: level 4: segment 4: drop needs at least 4 of road before it, where the racers change "
          "form for it"}},
        {"stairs, a climb and a drop after just enough road, and from the run-up",
         {4,
          {{Terrain::Stairs, 10, 0},
           {Terrain::Road, 5, 0},
           {Terrain::Climb, 0, 3},
           {Terrain::Road, 4, 0},
           {Terrain::Drop, 0, 2},
           {Terrain::Road, 8, 0},
           {Terrain::Stairs, 10, 0},
           {Terrain::Road, 10, 0},
           {Terrain::Finish, 0, 0}}},
         {}},
        {"a climb after a road one short",
         {4,
          {{Terrain::Road, 4.5f, 0},
           {Terrain::Climb, 0, 3},
           {Terrain::Road, 10, 0},
           {Terrain::Finish, 0, 0}}},
         {"c.toml: level 4: segment 2: climb needs at least 5 of road before it, where the racers change "
          "form for it"}},
        {"a drop with too little road after it, and one right before the finish",
         {4,
          {{Terrain::Road, 20, 0},
           {Terrain::Drop, 0, 2},
           {Terrain::Road, 7.5f, 0},
           {Terrain::Stairs, 10, 0},
           {Terrain::Road, 10, 0},
           {Terrain::Drop, 0, 3},
           {Terrain::Finish, 0, 0}}},
         {"c.toml: level 4: segment 2: drop needs at least 8 of road after it, where the racers that came "
          "down it get up"}},
        // Level 5 offers the glider, the quad bike and the runner.
        {"a glide gap and a climb too soon after a drop",
         {5,
          {{Terrain::Road, 20, 0},
           {Terrain::Drop, 0, 2},
           {Terrain::Road, 10, 0},
           {Terrain::GlideGap, 12, 0},
           {Terrain::Road, 20, 0},
           {Terrain::Drop, 0, 1},
           {Terrain::Road, 10.5f, 0},
           {Terrain::Climb, 0, 3},
           {Terrain::Road, 20, 0},
           {Terrain::Drop, 0, 1},
           {Terrain::Road, 11, 0},
           {Terrain::Climb, 0, 3},
           {Terrain::Road, 10, 0},
           {Terrain::Finish, 0, 0}}},
         {"c.toml: level 5: segment 4: glide_gap needs at least 11 of road after the drop before it, where "
          "the rivals that fell are up again",
          "c.toml: level 5: segment 8: climb needs at least 11 of road after the drop before it, where the "
          "rivals that fell are up again"}},
        // Level 12 offers the glider, the car and the boat: no runner to come down a drop.
        {"water below a drop on a level without the runner, and below a glide gap",
         {12,
          {{Terrain::Road, 20, 0},
           {Terrain::Drop, 0, 2},
           {Terrain::Road, 10, 0},
           {Terrain::Water, 10, 0},
           {Terrain::Road, 10, 0},
           {Terrain::GlideGap, 12, 0},
           {Terrain::Road, 10, 0},
           {Terrain::Water, 10, 0},
           {Terrain::Road, 10, 0},
           {Terrain::Finish, 0, 0}}},
         {"c.toml: level 12: segment 4: water lies below the ground before it, and without the runner on "
          "offer no boat comes down to it"}},
        // Level 8 offers the helicopter, the car and the bike.
        {"two walls to fly over in a row, a drill passage after a wall",
         {8,
          {{Terrain::Road, 20, 0},
           {Terrain::HeliWall, 0, 3},
           {Terrain::HeliWall, 0, 2},
           {Terrain::Drill, 10, 0},
           {Terrain::Road, 10, 0},
           {Terrain::Finish, 0, 0}}},
         {"c.toml: level 8: segment 3: heli_wall needs at least 3 of road before it, where the racers "
          "change form for it",
          "c.toml: level 8: segment 4: drill needs at least 3 of road before it, where the racers change "
          "form for it"}},
        {"two waters in a row, two roads in a row",
         {4,
          {{Terrain::Road, 20, 0},
           {Terrain::Water, 10, 0},
           {Terrain::Water, 12, 0},
           {Terrain::Road, 10, 0},
           {Terrain::Road, 10, 0},
           {Terrain::Finish, 0, 0}}},
         {"c.toml: level 4: segment 3: water follows another water: write them as one water of their "
          "joint length"}},
    };
    // EXPECT lets the remaining cases run after a mismatch, and the case's description tells which
    // course it was. The source name given here must stay the one that starts each expected line.
    // When a limit in the checker moves, look at the good courses too: several of them stand
    // exactly on a limit, such as water of 200, road of 500 and a climb of 6, and would start to
    // report faults.
    for (const Case& c : cases) EXPECT_EQ(courseFaults(c.course, "c.toml"), c.faults) << c.what;
}

}  // namespace
