// The chase camera's three views, the view button, damping on and off, and the simple
// holder PlayerCamera.
#include <gtest/gtest.h>

#include "game/CameraSmoothFollow.h"
#include "game/PlayerCamera.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quat.h"
#include "platform/scene/Camera.h"

using game::CameraSmoothFollow;
using game::eCameraMode;
using platform::GameObject;
using platform::Vec3;

namespace {

// The tolerance holds for each axis on its own, not for the distance between the points. Cases
// where the camera is still easing towards its place pass a wider one.
void expectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The camera's forward axis points at `p`.
void expectLooksAt(const platform::Transform& cam, Vec3 p) {
    Vec3 want = (p - cam.position()).normalized();
    expectNear(cam.forward(), want);
}

// The target stands at (0, 1, 10) with heading 0, so "behind" means a smaller z until a test turns
// it. The camera object must exist before its lens and follow script are added, which the member
// order ensures.
struct ChaseCamera : ::testing::Test {
    platform::World world;
    GameObject& targetObj = world.createObject("CharacterTrans");
    GameObject& camObj = world.createObject("Main Camera");
    platform::Camera& lens = camObj.AddComponent<platform::Camera>();
    CameraSmoothFollow& cam = camObj.AddComponent<CameraSmoothFollow>();

    void SetUp() override {
        // Deliberately not 60, the value the view button writes, so that a press can be seen in
        // the lens.
        lens.fieldOfView = 40;
        cam.target = &targetObj;
        cam.height = 3;
        cam.rotationDamping = 5;
        cam.heightDamping = 3;
        targetObj.transform().setPosition({0, 1, 10});
    }
    float heading() const { return camObj.transform().eulerAngles().y; }
};

TEST_F(ChaseCamera, PublishesItselfWhenCreated) {
    world.runFrames(1);
    EXPECT_EQ(CameraSmoothFollow::_instance.get(), &cam);
}

TEST_F(ChaseCamera, ViewButtonCyclesThreeViews) {
    struct Step {
        eCameraMode mode;
        float distance;
        float height;
    };
    // The fourth press shows the cycle closing. CP1 and MoveCamera share distance 7 and height 3,
    // so only the mode tells them apart.
    const Step steps[] = {{eCameraMode::CP1, 7, 3},
                          {eCameraMode::CP2, 4, 10},
                          {eCameraMode::MoveCamera, 7, 3},
                          {eCameraMode::CP1, 7, 3}};
    // The script's own starting distance; the first press replaces it, and the cycle does not come
    // back to it.
    EXPECT_EQ(cam.distance, 25);
    for (const Step& s : steps) {
        // Set back before each press, so the 60 below must come from that press and not from an
        // earlier one.
        lens.fieldOfView = 40;
        cam.OnCameraButtonChnageCameraPoint();
        EXPECT_EQ(cam.mMode, s.mode);
        EXPECT_EQ(cam.distance, s.distance);
        EXPECT_EQ(cam.height, s.height);
        EXPECT_EQ(lens.fieldOfView, 60);
    }
    cam.mMode = static_cast<eCameraMode>(7);
    lens.fieldOfView = 40;
    cam.OnCameraButtonChnageCameraPoint();
    EXPECT_EQ(lens.fieldOfView, 40) << "an unknown view ignores the button";
    EXPECT_EQ(cam.distance, 7);
}

TEST_F(ChaseCamera, FollowBehindGoesBehindAtOnceAndDampsHeadingAndHeight) {
    cam.distance = 7;
    // Straight behind the target and level with it: the heading has nothing to make up, and only
    // the height and the distance change.
    camObj.transform().setPosition({0, 1, 0});
    world.runFrames(1);
    // Heading 0 both: straight behind; the height moved 3·dt of the way to 1 + 3.
    const float dt = world.fixedFrameTime;
    // The height goes from 1 towards 1 + 3 = 4 by a share of 3·dt. With a frame of 0.02 s that
    // would be 0.06 of the way, 1.18. The z value is not damped: it jumps from 0 to 10 - 7 = 3.
    const float h = platform::Mathf::Lerp(1, 4, 3 * dt);
    expectNear(camObj.transform().position(), {0, h, 3});
    expectLooksAt(camObj.transform(), {0, 1, 10});

    // Turn the target: the heading follows at the damping rate, not at once.
    targetObj.transform().setEulerAngles({0, 90, 0});
    world.runFrames(1);
    EXPECT_GT(heading(), 0.5f);
    EXPECT_LT(heading(), 45);
    world.runFor(3);
    EXPECT_NEAR(platform::Mathf::DeltaAngle(heading(), 90), 0, 0.5f);
    // A target turned by 90 faces +x, so 7 behind it is x = -7, with the height at 1 + 3 = 4. The
    // wide tolerance allows for what the easing has left over.
    expectNear(camObj.transform().position(), {-7, 4, 10}, 0.1f);
}

// On stairs the terrain rules set both dampings to 0 and after them back to 5 and 3.
TEST_F(ChaseCamera, StairsDampingZeroHoldsHeadingAndHeightThenFollowsAgain) {
    cam.distance = 7;
    camObj.transform().setPosition({0, 1, 3});
    cam.rotationDamping = 0;
    cam.heightDamping = 0;
    targetObj.transform().setEulerAngles({0, 90, 0});
    targetObj.transform().setPosition({0, 6, 20});
    world.runFor(1);
    EXPECT_NEAR(heading(), 0, 1e-3) << "heading kept";
    // Behind is measured along the camera's kept heading 0, not the target's 90, hence z = 20 - 7
    // = 13 with x still 0.
    expectNear(camObj.transform().position(), {0, 1, 13});  // position follows, height fixed

    cam.rotationDamping = 5;
    cam.heightDamping = 3;
    world.runFor(3);
    EXPECT_NEAR(platform::Mathf::DeltaAngle(heading(), 90), 0, 0.5f);
    // The target's height 6 plus the camera's 3.
    EXPECT_NEAR(camObj.transform().position().y, 9, 0.05f);
}

TEST_F(ChaseCamera, NewTargetIsFollowedFromTheSameFrame) {
    cam.distance = 7;
    // Lets the camera settle behind the first target, so the jump to x = 4 and z = 30 - 7 = 23 in
    // a single frame is due to the new target.
    world.runFor(2);
    GameObject& car = world.createObject("CarTrans");
    car.transform().setPosition({4, 1, 30});
    cam.target = &car;
    world.runFrames(1);
    Vec3 p = camObj.transform().position();
    EXPECT_NEAR(p.x, 4, 1e-3);
    EXPECT_NEAR(p.z, 23, 1e-3);
}

TEST_F(ChaseCamera, CloseViewRidesOnTheTarget) {
    // This view places the camera 1.5 above the target without easing, so one frame is enough. It
    // looks at a point 5 ahead and 1 up, which at heading 90 is (5, 2, 10).
    cam.mMode = eCameraMode::CP1;
    targetObj.transform().setEulerAngles({0, 90, 0});
    world.runFrames(1);
    expectNear(camObj.transform().position(), {0, 2.5f, 10});
    expectLooksAt(camObj.transform(), {5, 2, 10});
}

TEST_F(ChaseCamera, HighViewEasesIn) {
    cam.mMode = eCameraMode::CP2;
    cam.distance = 4;
    cam.height = 10;
    camObj.transform().setPosition({0, 0, 0});
    const Vec3 wanted{0, 11, -10};  // target + (0, height, -5·distance) at heading 0
    float gap = (camObj.transform().position() - wanted).length();
    for (int i = 0; i < 5; ++i) {
        world.runFrames(1);
        float g = (camObj.transform().position() - wanted).length();
        EXPECT_LT(g, gap);
        // Each frame closes 3.5·dt of what is left, so the gap shrinks by a constant factor. With
        // a frame of 0.02 s that is 0.93: the first gap of about 14.87 would become about 13.83.
        EXPECT_NEAR(g, gap * (1 - 3.5f * world.fixedFrameTime), 1e-3f) << "a share of the gap per frame";
        gap = g;
    }
    // The aim is not eased: the camera already looks at the target while still on its way.
    expectLooksAt(camObj.transform(), {0, 1, 10});
    world.runFor(5);
    expectNear(camObj.transform().position(), wanted, 0.01f);
}

TEST_F(ChaseCamera, DisabledOrWithoutTargetItStaysPut) {
    camObj.transform().setPosition({1, 2, 3});
    cam.setEnabled(false);
    world.runFor(1);
    expectNear(camObj.transform().position(), {1, 2, 3});
    cam.setEnabled(true);
    // Enabled again, so now the missing target alone has to keep the camera still.
    cam.target = nullptr;
    world.runFor(1);
    expectNear(camObj.transform().position(), {1, 2, 3});
}

TEST(PlayerCameraHolder, CopiesPositionAndTurnPlusItsOwnStartTurn) {
    platform::World world;
    GameObject& followed = world.createObject("Players");
    GameObject& holder = world.createObject("Holder");
    holder.transform().setEulerAngles({20, 10, 5});
    auto& pcam = holder.AddComponent<game::PlayerCamera>();
    pcam.PlayerTransform = &followed;
    world.runFrames(1);
    // The followed object has not been turned yet, so this is the holder's own turn from before
    // the first frame.
    expectNear(pcam.initRotation(), {20, 10, 5});
    followed.transform().setPosition({3, 4, 50});
    followed.transform().setEulerAngles({0, 30, 0});
    world.runFrames(1);
    expectNear(holder.transform().position(), {3, 4, 50});
    // The first two angles add up, 20 + 0 and 10 + 30, while the holder's starting 5 about z is
    // not carried over.
    expectNear(holder.transform().eulerAngles(), {20, 40, 0});
}

}  // namespace
