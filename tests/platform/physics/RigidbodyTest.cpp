// Rigid bodies: falling under gravity, coming to rest on solids, kinematic holds, bodies
// carried by their parent, and what does not stop a body.
#include "PhysicsFixture.h"

namespace platform::test {
namespace {

// The expected values below are computed with this step, while stepOnce() takes its own from the
// world's fixedDeltaTime. The two must stay equal.
constexpr float kStep = 0.02f;

class RigidbodyTest : public PhysicsTest {
  protected:
    // A runner: a body whose 1×1×1 box stands on its position (the base).
    Rigidbody& runner(Vec3 pos, GameObject* parent = nullptr, bool trigger = false) {
        BoxCollider& c = box("Runner", pos, {1, 1, 1}, trigger, "PCharacter", parent);
        // Raises the box by half its height so that its base is at the object's position. A
        // resting runner's y is then the height of the surface under it.
        c.center = {0, 0.5f, 0};
        return c.gameObject().AddComponent<Rigidbody>();
    }
    // `top` is the height of the surface, as the box is 1 high and centred 0.5 below it.
    void road(float top = 0) { box("Road", {0, top - 0.5f, 0}, {18, 1, 400}, false, "Road"); }
    float y(Rigidbody& b) { return b.transform().position().y; }
};

TEST_F(RigidbodyTest, FallsWithGravityAndComesToRestOnTheRoad) {
    road();
    Rigidbody& body = runner({0, 5, 0});
    for (int n = 1; n <= 10; ++n) {
        stepOnce();
        const float steps = static_cast<float>(n);
        // Each step changes the velocity first and then moves by the new velocity, so step k drops
        // k * gravity * kStep², and n steps add up to n(n + 1) / 2 of these: 1, 3, 6 and so on.
        // Moving before the velocity change would give n(n - 1) / 2.
        EXPECT_NEAR(y(body), 5 - Physics::gravity * kStep * kStep * steps * (steps + 1) / 2, 1e-4f) << n;
        EXPECT_NEAR(body.velocity.y, -Physics::gravity * kStep * steps, 1e-4f);
    }
    steps(140);
    EXPECT_NEAR(y(body), 0, 1e-4f);
    EXPECT_EQ(body.velocity.y, 0);
    float rest = y(body);
    steps(50);
    // Compared exactly, so even a tiny sink or jitter per step would show.
    EXPECT_EQ(y(body), rest) << "a body at rest stays put";
}

TEST_F(RigidbodyTest, SwitchingToKinematicHoldsIt) {
    road();
    Rigidbody& body = runner({0, 5, 0});
    steps(15);
    float held = y(body);
    // Makes sure the body is really moving before it is held; otherwise holding it would prove
    // nothing.
    ASSERT_LT(held, 5);
    body.isKinematic = true;
    steps(50);
    EXPECT_EQ(y(body), held);
    EXPECT_EQ(body.velocity, Vec3{});
    body.isKinematic = false;  // falls again, from rest
    stepOnce();
    // One step from rest drops gravity * kStep². Had the speed of the first 15 steps been kept,
    // the drop would be 16 times as large.
    EXPECT_NEAR(y(body), held - Physics::gravity * kStep * kStep, 1e-5f);
}

TEST_F(RigidbodyTest, GravityOffKeepsItsVelocity) {
    Rigidbody& body = runner({0, 5, 0});
    body.useGravity = false;
    body.velocity = {0, 0, 2};
    steps(10);
    // 10 steps of 0.02 at speed 2 make 0.4.
    EXPECT_NEAR(body.transform().position().z, 0.4f, 1e-5f);
    EXPECT_EQ(y(body), 5);
}

TEST_F(RigidbodyTest, AChildBodyKeepsPaceWithItsRacerWhileFalling) {
    road(-10);
    GameObject& racer = world.createObject("Players");
    Rigidbody& body = runner({0, 0, 0}, &racer);
    for (int i = 1; i <= 60; ++i) {
        // The parent has no body of its own and is moved directly. The child must take over this
        // move in z while its own fall goes on in y.
        racer.transform().setPosition({0, 0, 0.1f * static_cast<float>(i)});  // the course controller's move
        stepOnce();
        EXPECT_NEAR(body.transform().position().z, 0.1f * static_cast<float>(i), 1e-4f);
    }
    EXPECT_LT(y(body), -5);
    steps(100);
    EXPECT_NEAR(y(body), -10, 1e-3f);
}

TEST_F(RigidbodyTest, ItsOwnRacersSolidsDoNotStopIt) {
    road(-3);
    GameObject& racer = world.createObject("Players");
    // Its top is at y = 0, exactly where the runner's base starts, so if it counted the runner
    // would never leave 0.
    box("Hull", {0, -0.5f, 0}, {4, 1, 4}, false, "Untagged", &racer);  // right under the runner
    Rigidbody& body = runner({0, 0, 0}, &racer);
    steps(100);
    EXPECT_NEAR(y(body), -3, 1e-3f);
}

// Sharing a root must not make the road part of the racer: the runner has to pass the hull beside
// it and still land on the road at -3.
TEST_F(RigidbodyTest, TheCourseUnderTheSameSceneRootAsItsRacerStopsIt) {
    // As the race scene builds it: the course and the racers are parts of one root object.
    GameObject& scene = world.createObject("ShapeGP");
    box("Road", {0, -3.5f, 0}, {18, 1, 400}, false, "Road", &scene);
    GameObject& racer = scene.createChild("Ai-Shapes-1");
    Rigidbody& carrier = racer.AddComponent<Rigidbody>();
    carrier.isKinematic = true;
    carrier.useGravity = false;
    box("Hull", {0, -0.5f, 0}, {4, 1, 4}, false, "Untagged", &racer);  // its own racer's: no stop
    Rigidbody& body = runner({0, 0, 0}, &racer);
    steps(100);
    EXPECT_NEAR(y(body), -3, 1e-3f);
}

TEST_F(RigidbodyTest, TriggerVolumesDoNotStopIt) {
    road(-3);
    // Spans y = -1.5 to -0.5. The runner starts above it and comes to rest with its top at -2,
    // fully below, which is why exactly one enter and one exit are expected.
    BoxCollider& water = box("Water", {0, -1, 0}, {18, 1, 40}, true, "Water");
    record(water.gameObject());
    Rigidbody& body = runner({0, 0, 0});
    steps(100);
    EXPECT_NEAR(y(body), -3, 1e-3f);
    EXPECT_EQ(count("enter Runner"), 1);
    EXPECT_EQ(count("exit Runner"), 1);
}

// A trigger box does not stop others, but it still gives its own body a shape to land with.
TEST_F(RigidbodyTest, ABodyWithOnlyATriggerBoxRestsOnItsBase) {
    road(1);
    Rigidbody& body = runner({0, 4, 0}, nullptr, true);
    steps(100);
    EXPECT_NEAR(y(body), 1, 1e-3f);
}

TEST_F(RigidbodyTest, SlidesAlongAWallItFallsBeside) {
    road(-5);
    box("Wall", {2, 0, 0}, {2, 20, 20}, false);  // face at x = 1
    Rigidbody& body = runner({0, 0, 0});
    body.velocity = {3, 0, 0};
    steps(100);
    Vec3 p = body.transform().position();
    // The face at x = 1 less half the runner's width. The wall takes the x speed and must leave
    // the fall untouched.
    EXPECT_NEAR(p.x, 0.5f, 1e-3f);
    EXPECT_NEAR(p.y, -5, 1e-3f);
    EXPECT_EQ(body.velocity.x, 0);
}

TEST_F(RigidbodyTest, ASolidShownAroundABodyPushesItOut) {
    Rigidbody& body = runner({0, 0, 0});
    body.useGravity = false;
    // Up is by far the shortest way out: 0.1, against 1.9 down or 2.5 to a side.
    BoxCollider& slab = box("Slab", {0, -0.4f, 0}, {4, 1, 4}, false);  // top at 0.1, sinks the box by 0.1
    slab.gameObject().SetActive(false);
    steps(1);
    slab.gameObject().SetActive(true);
    steps(1);
    EXPECT_NEAR(y(body), 0.1f, 1e-5f);
}

TEST_F(RigidbodyTest, ADisabledOrHiddenBodyIsNotSimulated) {
    Rigidbody& body = runner({0, 5, 0});
    body.setEnabled(false);
    steps(10);
    EXPECT_EQ(y(body), 5);
    // Enabled again so that the hidden object alone holds the body in the second half. No step
    // runs before it is hidden, so it cannot fall in between.
    body.setEnabled(true);
    body.gameObject().SetActive(false);
    steps(10);
    EXPECT_EQ(y(body), 5);
}

}  // namespace
}  // namespace platform::test
