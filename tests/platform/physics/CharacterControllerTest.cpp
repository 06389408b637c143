// The character controller: sliding along walls, gravity in SimpleMove, falling off ledges,
// standing still while switched off.
#include "PhysicsFixture.h"

namespace platform::test {
namespace {

class CharacterControllerTest : public PhysicsTest {
  protected:
    // The position is the feet, so a hero at y = 5 fills y = 5 to 7. It is set before the
    // component is added.
    CharacterController& hero(Vec3 pos) {
        GameObject& o = world.createObject("Hero");
        o.transform().setPosition(pos);
        return o.AddComponent<CharacterController>();  // 1 wide, 2 tall, standing on its position
    }
    // `center` is the middle of the floor's top face: box() centres on its position, so half the
    // height is taken off. A floor 1 high at y = 0 gets its box at y = -0.5.
    void floor(Vec3 center, Vec3 size) { box("Floor", center - Vec3{0, size.y * 0.5f, 0}, size); }
    Vec3 pos(CharacterController& c) { return c.transform().position(); }
};

TEST_F(CharacterControllerTest, MoveSlidesAlongAWall) {
    floor({0, 0, 0}, {40, 1, 40});
    box("Wall", {3, 1, 0}, {2, 4, 40});  // face at x = 2
    CharacterController& c = hero({0, 0, 0});
    // Unblocked, 20 moves of 0.25 would reach 5 on both axes. The wall may take only the part of
    // each move that goes into it.
    for (int i = 0; i < 20; ++i) c.Move({0.25f, 0, 0.25f});
    EXPECT_NEAR(pos(c).x, 1.5f, 1e-4f) << "stopped by the wall, radius 0.5 away";
    EXPECT_NEAR(pos(c).z, 5.0f, 1e-4f) << "kept moving along it";
    EXPECT_NEAR(pos(c).y, 0, 1e-6f);
}

TEST_F(CharacterControllerTest, MoveAppliesNoGravity) {
    CharacterController& c = hero({0, 3, 0});
    c.Move({1, 0, 0});
    EXPECT_EQ(pos(c), (Vec3{1, 3, 0}));
    EXPECT_FALSE(c.isGrounded());
}

TEST_F(CharacterControllerTest, SimpleMoveWalksOffALedgeAndFalls) {
    floor({0, 0, 0}, {10, 1, 10});    // ends at z = 5
    floor({0, -4, 20}, {10, 1, 40});  // below it, reaching on
    CharacterController& c = hero({0, 0, 0});
    float dt = world.fixedFrameTime;
    bool fell = false;
    for (int i = 0; i < 240; ++i) {
        world.step(dt);
        bool grounded = c.SimpleMove({0, 0, 3});
        // Checked while the front edge is short of the ledge at z = 5. After that the body
        // straddles the edge until z = 5.5, and its height there is left open.
        if (pos(c).z + 0.5f < 5) {
            EXPECT_TRUE(grounded) << "frame " << i;
            EXPECT_NEAR(pos(c).y, 0, 1e-4f);
        }
        fell = fell || pos(c).y < -1;
    }
    EXPECT_TRUE(fell);
    EXPECT_NEAR(pos(c).y, -4, 1e-3f) << "landed on the lower floor";
    EXPECT_TRUE(c.isGrounded());
    EXPECT_EQ(c.verticalSpeed(), 0);
}

TEST_F(CharacterControllerTest, SimpleMoveSpeedScalesWithTheStick) {
    floor({0, 0, 0}, {40, 1, 40});
    CharacterController& full = hero({-5, 0, 0});
    CharacterController& half = hero({5, 0, 0});
    float dt = world.fixedFrameTime;
    for (int i = 0; i < 30; ++i) {
        world.step(dt);
        full.SimpleMove({0, 0, 4});
        half.SimpleMove({0, 0, 2});
    }
    // SimpleMove takes a speed and scales it by the frame's time, unlike Move, which takes the
    // distance itself.
    EXPECT_NEAR(pos(full).z, 30 * dt * 4, 1e-3f);
    EXPECT_NEAR(pos(half).z, 30 * dt * 2, 1e-3f);
    EXPECT_NEAR(pos(full).y, 0, 1e-4f);
}

TEST_F(CharacterControllerTest, StandsStillWhileOff) {
    CharacterController& c = hero({0, 5, 0});
    c.setEnabled(false);
    float dt = world.fixedFrameTime;
    for (int i = 0; i < 30; ++i) {
        world.step(dt);
        EXPECT_FALSE(c.SimpleMove({0, 0, 3}));
        c.Move({1, 0, 0});
    }
    EXPECT_EQ(pos(c), (Vec3{0, 5, 0}));
    // Switched off, it is no collider either: probes pass and other controllers walk through.
    EXPECT_FALSE(Physics::Raycast({0, 6, -5}, Vec3::forward(), 10));
    // Made after the missed ray above, because it stands on that ray's line and would be hit.
    CharacterController& other = hero({0, 5, -3});
    other.Move({0, 0, 6});
    EXPECT_EQ(pos(other).z, 3);
    c.setEnabled(true);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 6, -5}, Vec3::forward(), hit, 10));
}

TEST_F(CharacterControllerTest, ControllersBlockEachOther) {
    CharacterController& a = hero({0, 0, 0});
    CharacterController& b = hero({0, 0, 3});
    // The full move would end at z = 5, clear of b, so the contact has to be found along the way.
    // Two radii of 0.5 leave a at 3 - 1 = 2, and b is not pushed.
    a.Move({0, 0, 5});
    EXPECT_NEAR(pos(a).z, 2, 1e-5f);
    EXPECT_EQ(pos(b).z, 3);
}

}  // namespace
}  // namespace platform::test
