// The runner over a climb wall built by the course builder, for every height the catalogue
// allows: it rises up the face, ends the climb on the top and runs on along the upper road,
// without falling and without sinking into the ground it ends the climb on.
#include <gtest/gtest.h>

#include <algorithm>

#include "VehicleRig.h"
#include "content/CourseBuilder.h"

namespace vehicle_test {
namespace {

using content::Terrain;

class ClimbTop : public ::testing::TestWithParam<float> {};

TEST_P(ClimbTop, TheRunnerEndsTheClimbOnTheTopAndRunsOn) {
    const float h = GetParam();
    VehicleRig rig;
    vehicle::PlayerController& pc = rig.controller;
    const content::LevelCourse course{
        0, {{Terrain::Road, 20, 0}, {Terrain::Climb, 0, h}, {Terrain::Road, 30, 0}, {Terrain::Finish, 0, 0}}};
    GameObject& holder = rig.world.createObject("Course");
    const content::BuiltCourse built = content::CourseBuilder::build(rig.world, course, &holder);
    const content::PlacedSegment& wall = built.layout.segments[1];
    rig.players.transform().setPosition({content::CourseBuilder::kPlayerLane, 0, wall.z0 - 10});
    pc.moveSpeed = 5;

    bool climbed = false, ended = false, fell = false;
    float lowest = 1e9f;  // the runner's base from the end of the climb on
    for (int i = 0; i < 60 * 12 && rig.runner().transform().position().z < wall.z1 + 12; ++i) {
        rig.world.runFrames(1);
        climbed = climbed || vehicle::PlayerController::climbingTrue;
        if (climbed && !vehicle::PlayerController::climbingTrue) ended = true;
        if (!ended) continue;
        fell = fell || rig.runnerFalling() || rig.runnerAnim().GetBool("IsFall");
        lowest = std::min(lowest, rig.runner().child(0)->transform().position().y);
    }
    ASSERT_TRUE(climbed);
    ASSERT_TRUE(ended) << "still climbing at y " << rig.runner().child(0)->transform().position().y;
    EXPECT_FALSE(fell);
    EXPECT_GE(lowest, h - 0.1f) << "the runner sank below the top of the wall";
    EXPECT_LE(rig.runner().child(0)->transform().position().y, h + 0.1f);
    EXPECT_GT(rig.runner().transform().position().z, wall.z1 + 12) << "the runner stopped";
    EXPECT_EQ(pc.moveSpeed, 7.0f);
}

INSTANTIATE_TEST_SUITE_P(Heights, ClimbTop,
                         ::testing::Values(1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 5.0f, 6.0f));

}  // namespace
}  // namespace vehicle_test
