// Walking the hub character with the joystick: speed in proportion to the deflection, a
// limited turning rate, walls and buildings in the way, and the animation states.
#include <gtest/gtest.h>

#include <cmath>

#include "hub/HubWorld.h"
#include "platform/anim/Animator.h"
#include "platform/math/Mathf.h"

namespace hub_test {
namespace {

const platform::Animator& animator(HubWorld& w) {
    return *w.walking().PlayerAnimator;
}

// Degrees from +z towards +x: facing +z gives 0, +x gives 90, -x gives -90. The arguments are x
// then z for that reason. Straight back may read as 180 or -180, so callers compare through fabs
// or DeltaAngle.
float headingOf(const GameObject& o) {
    const Vec3 f = o.transform().forward();
    return std::atan2(f.x, f.z) * platform::Mathf::Rad2Deg;
}

TEST(Walking, AReleasedStickStandsStill) {
    HubWorld w;
    w.enterHub();
    w.runSeconds(0.5);
    const Vec3 p = w.character().transform().position();
    const float heading = headingOf(w.character());
    w.runSeconds(1);
    EXPECT_NEAR(Vec3::distance(w.character().transform().position(), p), 0, 1e-4f);
    EXPECT_NEAR(headingOf(w.character()), heading, 1e-4f);
    EXPECT_EQ(animator(w).currentState(), "Idle");
}

TEST(Walking, SpeedFollowsTheDeflectionOnTheGround) {
    // A new world for each deflection, so that every run starts from the same place and at rest.
    // At 0.5 the character covers half of walkSpeed in the one second, and even 0.2 plays the full
    // "Run" state.
    for (float deflection : {1.0f, 0.5f, 0.2f}) {
        HubWorld w;
        w.enterHub();
        w.runSeconds(0.2);
        const Vec3 p = w.character().transform().position();
        w.joystick().setDirection({0, deflection});
        w.runSeconds(1);
        const Vec3 q = w.character().transform().position();
        EXPECT_NEAR(q.z - p.z, w.hub.walkSpeed * deflection, 0.15f) << deflection;
        EXPECT_NEAR(q.x, p.x, 1e-3f) << deflection;
        EXPECT_NEAR(q.y, 0, 0.02f) << "the character stays on the ground";
        EXPECT_EQ(animator(w).currentState(), "Run");
    }
}

TEST(Walking, AReversalTurnsAtTheLimitedRateWhileMovingTheNewWay) {
    HubWorld w;
    w.enterHub();
    w.runSeconds(0.2);
    ASSERT_NEAR(headingOf(w.character()), 0, 1e-3f) << "the start faces +z";
    w.joystick().setDirection({0, -1});
    // The turn allowed in one frame: turnRate is in radians per second, so times the frame time
    // and Rad2Deg it gives degrees.
    const float step = w.hub.turnRate * w.world.fixedFrameTime * platform::Mathf::Rad2Deg;
    float before = headingOf(w.character());
    const float z0 = w.character().transform().position().z;
    for (int f = 0; f < 3; ++f) {
        w.runFrames(1);
        const float now = headingOf(w.character());
        // The shortest difference stays right where the heading wraps at 180, and its sign is
        // dropped because a half turn may go either way round.
        EXPECT_NEAR(std::fabs(platform::Mathf::DeltaAngle(before, now)), step, 0.05f) << f;
        before = now;
    }
    EXPECT_LT(w.character().transform().position().z, z0) << "already moving the new way";
    w.runSeconds(1);
    EXPECT_NEAR(std::fabs(headingOf(w.character())), 180, 0.5f);
}

TEST(Walking, TheTownsWallsAndBuildingsStopTheCharacter) {
    HubWorld w;
    // Saved before enterHub, since the hub reads its progress when it starts.
    w.save("DropUnlock", 1);  // building 0 stands
    w.enterHub();
    w.runSeconds(0.4);
    // South: the wall at the town's edge.
    w.joystick().setDirection({0, -1});
    w.runSeconds(4);
    // The wall's face towards the town: its centre plus half its depth. The character's own
    // position comes to rest 0.4 short of a face, here and at the building.
    const float southWall = w.hub.walls[0].rect.center.z + w.hub.walls[0].rect.size.z / 2;
    EXPECT_NEAR(w.character().transform().position().z, southWall + 0.4f, 0.05f);
    // West from beside building 0: its front stops the character.
    const content::HubDrop& d = w.hub.drop(0);
    w.joystick().release();
    // Level with the middle of the plot, so that walking straight west meets the building and not
    // a gap beside it.
    w.standAt({0, 0, d.plot.z});
    w.joystick().setDirection({-1, 0});
    w.runSeconds(2);
    const float front = d.plot.x + d.building.width / 2;
    EXPECT_NEAR(w.character().transform().position().x, front + 0.4f, 0.05f);
}

// The visit itself switches IsJoyStick on, not the cash held. The flag outlasts the visit: after
// stepping aside, walking and standing still use the Cash_ states.
TEST(Walking, TheCashAnimationsOnceTheCollectAreaWasVisited) {
    HubWorld w;
    w.enterHub();
    w.runSeconds(0.2);
    EXPECT_FALSE(w.walking().IsJoyStick);
    w.standIn(w.collectArea());
    w.runSeconds(0.2);
    EXPECT_TRUE(w.walking().IsJoyStick);
    EXPECT_EQ(animator(w).currentState(), "Cash_idle") << "with nothing collected too";
    w.standAside();
    w.joystick().setDirection({1, 0});
    w.runSeconds(0.2);
    EXPECT_EQ(animator(w).currentState(), "Cash_Run");
    w.joystick().release();
    w.runSeconds(0.2);
    EXPECT_EQ(animator(w).currentState(), "Cash_idle");
}

}  // namespace
}  // namespace hub_test
