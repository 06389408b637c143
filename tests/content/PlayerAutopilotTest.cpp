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
    const std::vector<Form> offer{Form::Helicopter, Form::Car, Form::Boat};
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
        {"the car rides on to the wall", 62, Form::Car, false, Form::Car},
        {"stopped at the wall: the helicopter", 64, Form::Car, true, Form::Helicopter},
        {"over the wall it keeps flying", 67.5f, Form::Helicopter, false, Form::Helicopter},
        {"past the wall: the car again", 68.5f, Form::Helicopter, false, Form::Car},
    };
    for (const Case& c : cases) {
        auto got = PlayerAutopilot::wantedForm(layout, c.z, c.current, offer, c.stalled);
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
    EXPECT_EQ(PlayerAutopilot::wantedForm(layout, 20, Form::Car, offer, false), Form::Car);
    EXPECT_EQ(PlayerAutopilot::wantedForm(layout, 23, Form::Car, offer, false), Form::Character);
    EXPECT_EQ(PlayerAutopilot::wantedForm(layout, 23, Form::Car, {Form::Car}, false), Form::Car);
}

TEST(PlayerAutopilotTest, TheCarWaitsUntilItWouldNotLandBackOnTheStairs) {
    // road [6, 16), stairs [16, 26), road, finish; the car is switched in 1 behind the runner.
    LevelCourse course{
        0,
        {{Terrain::Road, 10, 0}, {Terrain::Stairs, 10, 0}, {Terrain::Road, 20, 0}, {Terrain::Finish, 0, 0}}};
    CourseLayout layout = layoutCourse(course);
    const std::vector<Form> offer{Form::Character, Form::Car};
    EXPECT_EQ(PlayerAutopilot::wantedForm(layout, 27.5f, Form::Character, offer, false), Form::Character);
    EXPECT_EQ(PlayerAutopilot::wantedForm(layout, 28.2f, Form::Character, offer, false), Form::Car);
}

TEST(PlayerAutopilotTest, StalledWithNothingMeantForTheSpotItTriesAnotherForm) {
    LevelCourse course{0, {{Terrain::Stairs, 10, 0}, {Terrain::Finish, 0, 0}}};
    CourseLayout layout = layoutCourse(course);
    auto got = PlayerAutopilot::wantedForm(layout, 8, Form::Car, {Form::Car, Form::Boat}, true);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, Form::Boat);
    EXPECT_FALSE(PlayerAutopilot::wantedForm(layout, 8, Form::Car, {Form::Car}, true));
}

}  // namespace
