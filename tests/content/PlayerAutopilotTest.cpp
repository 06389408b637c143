// The autopilot's choice of form: which offered form it wants where, as a table.
#include <gtest/gtest.h>

#include "content/CourseLayout.h"
#include "content/PlayerAutopilot.h"

using namespace content;
using game::Form;

namespace {

TEST(PlayerAutopilotTest, WantsTheFormThatCrossesWhatLiesAhead) {
    // road [6, 26), water [26, 46), road [46, 66), heli wall [66, 67), road, finish.
    LevelCourse course{0,
                       {{Terrain::Road, 20, 0},
                        {Terrain::Water, 20, 0},
                        {Terrain::Road, 20, 0},
                        {Terrain::HeliWall, 0, 5},
                        {Terrain::Road, 20, 0},
                        {Terrain::Finish, 0, 0}}};
    CourseLayout layout = layoutCourse(course);
    // The runner is not on offer here, so even the first case, which starts as Character, has to
    // choose among these three.
    const std::vector<Form> offer{Form::Helicopter, Form::Car, Form::Boat};
    // The cases sit in pairs on both sides of a switch. Water starts at 26: at 26.5 the car stays,
    // at 27.5 the boat is wanted. The wall starts at 66: at 61.5, which is 4.5 short of it, the
    // car rides on, and at 62 the helicopter is wanted. The wall ends at 67: at 67.5 the
    // helicopter still flies, at 68.5 the car returns. Moving a threshold past either number of a
    // pair fails a case.
    struct Case {
        const char* what;
        float z;
        Form current;
        bool stalled;
        Form wanted;
    } cases[] = {
        {"the runner on the run-up takes the car", 1, Form::Character, false, Form::Car},
        {"the car rides on up to the water", 24, Form::Car, false, Form::Car},
        {"a boat only once wholly on the water", 26.5f, Form::Car, false, Form::Car},
        {"on the water, the boat", 27.5f, Form::Car, false, Form::Boat},
        {"the boat rides to the water's end", 44, Form::Boat, false, Form::Boat},
        {"the grounded boat hands over to the car", 45.5f, Form::Boat, true, Form::Car},
        {"the car rides on towards the wall", 61.5f, Form::Car, false, Form::Car},
        {"3 before the wall: the helicopter, ahead of a stall", 62, Form::Car, false, Form::Helicopter},
        {"the helicopter waits there for its wall", 62.5f, Form::Helicopter, false, Form::Helicopter},
        {"stopped at the wall all the same: the helicopter", 64, Form::Car, true, Form::Helicopter},
        {"over the wall it keeps flying", 67.5f, Form::Helicopter, false, Form::Helicopter},
        {"past the wall: the car again", 68.5f, Form::Helicopter, false, Form::Car},
    };
    for (const Case& c : cases) {
        auto got = PlayerAutopilot::wantedForm(layout, c.z, c.current, offer, c.stalled);
        // The result is optional, so it has to be checked before it is dereferenced.
        ASSERT_TRUE(got) << c.what;
        EXPECT_EQ(*got, c.wanted) << c.what;
    }
}

TEST(PlayerAutopilotTest, TheRunnerTakesADropSoTheRacerComesDownWithTheCourse) {
    // road [6, 26), drop [26, 30), road, finish.
    LevelCourse course{
        0, {{Terrain::Road, 20, 0}, {Terrain::Drop, 0, 3}, {Terrain::Road, 20, 0}, {Terrain::Finish, 0, 0}}};
    CourseLayout layout = layoutCourse(course);
    const std::vector<Form> offer{Form::Character, Form::Car};
    // The drop starts at 26. At 20 it is still 6 away and the car stays; at 23 it is 3 away and
    // the runner is wanted.
    EXPECT_EQ(PlayerAutopilot::wantedForm(layout, 20, Form::Car, offer, false), Form::Car);
    EXPECT_EQ(PlayerAutopilot::wantedForm(layout, 23, Form::Car, offer, false), Form::Character);
    // With no runner on offer the car is kept, so a preference for a form cannot bring in one that
    // the player does not have.
    EXPECT_EQ(PlayerAutopilot::wantedForm(layout, 23, Form::Car, {Form::Car}, false), Form::Car);
}

TEST(PlayerAutopilotTest, TheCarWaitsUntilItWouldNotLandBackOnTheStairs) {
    // road [6, 16), stairs [16, 26), road, finish; the car is switched in 1 behind the runner.
    LevelCourse course{
        0,
        {{Terrain::Road, 10, 0}, {Terrain::Stairs, 10, 0}, {Terrain::Road, 20, 0}, {Terrain::Finish, 0, 0}}};
    CourseLayout layout = layoutCourse(course);
    const std::vector<Form> offer{Form::Character, Form::Car};
    // The stairs end at 26. A switch at 27.5 would put the car at 26.5, half a unit past them and
    // too close. At 28.2 it would land at 27.2, which is far enough.
    EXPECT_EQ(PlayerAutopilot::wantedForm(layout, 27.5f, Form::Character, offer, false), Form::Character);
    EXPECT_EQ(PlayerAutopilot::wantedForm(layout, 28.2f, Form::Character, offer, false), Form::Car);
}

TEST(PlayerAutopilotTest, StalledWithNothingMeantForTheSpotItTriesAnotherForm) {
    LevelCourse course{0, {{Terrain::Stairs, 10, 0}, {Terrain::Finish, 0, 0}}};
    CourseLayout layout = layoutCourse(course);
    // The stairs cover [6, 16), so 8 is on them, and neither offered form is the runner who would
    // suit them. Being stalled, the autopilot takes an offered form other than the current one,
    // here the boat.
    auto got = PlayerAutopilot::wantedForm(layout, 8, Form::Car, {Form::Car, Form::Boat}, true);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, Form::Boat);
    // When the current form is the sole offer there is nothing else to try, and the result is
    // empty. Callers must be ready for that.
    EXPECT_FALSE(PlayerAutopilot::wantedForm(layout, 8, Form::Car, {Form::Car}, true));
}

}  // namespace

namespace {

TEST(PlayerAutopilotTest, TheGliderIsSwitchedInAheadAndLeftOnceItHasComeDown) {
    // road [6, 26), glide gap from 26 (take-off [26, 27), landing road from 39), road, finish.
    LevelCourse course{0,
                       {{Terrain::Road, 20, 0},
                        {Terrain::GlideGap, 12, 0},
                        {Terrain::Road, 20, 0},
                        {Terrain::Finish, 0, 0}}};
    CourseLayout layout = layoutCourse(course);
    // The gap segment begins with a take-off 1 long, followed by its 12 of open gap, so the
    // landing road starts at 39.
    const float landing = 26 + 1 + 12;
    const std::vector<Form> offer{Form::Glider, Form::Car, Form::Boat};
    // Leaving the glider takes both place and height. At 38.5 it is low enough (-5.05) but still
    // over the gap; at 41 and -3 it is past the gap but still in the air; at 41 and -5.05 both
    // hold and the car is wanted. Dropping either condition fails one of these cases.
    struct Case {
        const char* what;
        float z, y;
        Form current, wanted;
    } cases[] = {
        {"the car rides on towards the take-off", 21.5f, 0.5f, Form::Car, Form::Car},
        {"3 before the take-off: the glider", 22, 0.5f, Form::Car, Form::Glider},
        {"the glider waits there to rise", 22.5f, 2, Form::Glider, Form::Glider},
        {"over the gap it glides", 32, 0, Form::Glider, Form::Glider},
        {"down, but still over the gap", landing - 0.5f, -5.05f, Form::Glider, Form::Glider},
        {"over the landing, not yet down", landing + 2, -3, Form::Glider, Form::Glider},
        {"down on the landing road: the car", landing + 2, -5.05f, Form::Glider, Form::Car},
    };
    for (const Case& c : cases) {
        // The last argument is the racer's height, which the other tests leave at its default
        // because their choices do not depend on it.
        auto got = PlayerAutopilot::wantedForm(layout, c.z, c.current, offer, false, c.y);
        ASSERT_TRUE(got) << c.what;
        EXPECT_EQ(*got, c.wanted) << c.what;
    }
}

TEST(PlayerAutopilotTest, AFormThatStopsWhereItsTerrainEndsIsSwappedAtTheEdge) {
    // road [6, 26), water [26, 46), road, finish; the boat and the snowmobile stop at road.
    LevelCourse course{
        0,
        {{Terrain::Road, 20, 0}, {Terrain::Water, 20, 0}, {Terrain::Road, 20, 0}, {Terrain::Finish, 0, 0}}};
    CourseLayout layout = layoutCourse(course);
    // The water ends at 46. At 44 the boat is kept, and at 44.6, which is 1.4 before the edge, it
    // is given up. The runner at 45 is still over water, where a boat would fit, yet keeps
    // running: without that rule the two forms would swap back and forth near the edge.
    struct Case {
        const char* what;
        std::vector<Form> offer;
        float z;
        Form current, wanted;
    } cases[] = {
        {"the boat rides on close to the edge",
         {Form::Character, Form::Drill, Form::Boat},
         44,
         Form::Boat,
         Form::Boat},
        // The drill would stop as it leaves the water: the runner, which goes on, takes over.
        {"at the edge: the runner, not the drill",
         {Form::Character, Form::Drill, Form::Boat},
         44.6f,
         Form::Boat,
         Form::Character},
        {"at the edge: the car", {Form::Car, Form::Boat}, 44.6f, Form::Boat, Form::Car},
        {"the runner near the edge does not take the boat back",
         {Form::Character, Form::Drill, Form::Boat},
         45,
         Form::Character,
         Form::Character},
    };
    for (const Case& c : cases) {
        // Stalled is false throughout, so the swap has to come from the edge ahead and not from
        // having already stopped.
        auto got = PlayerAutopilot::wantedForm(layout, c.z, c.current, c.offer, false);
        ASSERT_TRUE(got) << c.what;
        EXPECT_EQ(*got, c.wanted) << c.what;
    }
}

}  // namespace
