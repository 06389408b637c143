// What can be seen: the virtual follow camera, the camera to draw with, particle effects
// and models built from primitives.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/ModelLibrary.h"
#include "platform/scene/ParticleEffect.h"
#include "platform/scene/VirtualCamera.h"

using platform::GameObject;
using platform::Vec3;

namespace {

// Steps small worlds and checks what the viewing side reports: where a following camera ends up,
// which camera is chosen, whether an effect is playing, and how far a model's parts reach. The
// camera-following tests share a fixture and run frames before reading a position, since the
// camera moves as the world runs. The choice of camera, an effect's response to being shown or
// hidden, and model bounds are read straight after the change, with no frame in between.
void expectVec(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The world must stay the first member: members are initialised in order of declaration, and the
// references below are made from it.
struct HubCamera : testing::Test {
    platform::World world;
    GameObject& player = world.createObject("Player");
    GameObject& lookAt = world.createObject("SocietyLookAt");
    GameObject& camObject = world.createObject("HubCamera");
    platform::VirtualCamera& cam = camObject.AddComponent<platform::VirtualCamera>();

    HubCamera() {
        // The offset is added to the target's position: (2, 0, 3) + (0, 10, -8) puts the camera at
        // (2, 10, -5).
        cam.followOffset = {0, 10, -8};
        player.transform().setPosition({2, 0, 3});
        lookAt.transform().setPosition({40, 0, 50});
    }
};

TEST_F(HubCamera, FollowsItsTargetAfterEveryFrameAndSwitchesTargets) {
    cam.Follow = &player;
    cam.LookAt = &player;
    world.runFrames(1);
    expectVec(camObject.transform().position(), {2, 10, -5});
    // The view runs from the camera to the player: (2, 0, 3) - (2, 10, -5) = (0, -10, 8).
    expectVec(camObject.transform().forward(), Vec3{0, -10, 8}.normalized());

    cam.Follow = &lookAt;  // a society opens: the camera shows its look-at point
    world.runFrames(1);
    expectVec(camObject.transform().position(), {40, 10, 42});
    cam.Follow = &player;
    world.runFrames(1);
    expectVec(camObject.transform().position(), {2, 10, -5});
}

TEST_F(HubCamera, DampingClosesTheGapOverTime) {
    // Damping acts as a time constant. The camera starts at the origin, about 11.4 from its goal,
    // and after 0.5 s a share of e^-1, about 0.37, of that gap is left. Five more seconds shrink
    // it far below the 0.01 tolerance.
    cam.damping = 0.5f;
    cam.Follow = &player;
    world.runFor(0.5);
    Vec3 wanted{2, 10, -5};
    float left = (wanted - camObject.transform().position()).length() / wanted.length();
    EXPECT_NEAR(left, std::exp(-1.0f), 0.02f);
    world.runFor(5);
    expectVec(camObject.transform().position(), wanted, 1e-2f);
}

TEST_F(HubCamera, AGoneTargetLeavesTheCameraWhereItIs) {
    cam.Follow = &player;
    world.runFrames(1);
    world.destroy(player);
    world.runFrames(3);
    // Follow turns false by itself once its object is destroyed, so the camera has no dead target
    // to read.
    EXPECT_FALSE(cam.Follow);
    expectVec(camObject.transform().position(), {2, 10, -5});
}

TEST_F(HubCamera, LiveCameraIsTheShownOneOfHighestPriority) {
    GameObject& other = world.createObject("RaceCamera");
    auto& race = other.AddComponent<platform::VirtualCamera>();
    race.priority = 20;
    EXPECT_EQ(platform::VirtualCamera::live(world), &race);
    // Hiding the winner is enough for the choice to fall to the next camera; no priority changes
    // and no frame runs.
    other.SetActive(false);
    EXPECT_EQ(platform::VirtualCamera::live(world), &cam);
}

TEST(MainCamera, PrefersTheTaggedShownCamera) {
    platform::World world;
    EXPECT_EQ(platform::Camera::main(world), nullptr);
    auto& first = world.createObject("Overlay").AddComponent<platform::Camera>();
    GameObject& mainObject = world.createObject("Main");
    mainObject.tag = "MainCamera";
    auto& main = mainObject.AddComponent<platform::Camera>();
    EXPECT_EQ(platform::Camera::main(world), &main);
    // With the tagged camera disabled, an untagged one that is still shown is used rather than
    // none.
    main.setEnabled(false);
    EXPECT_EQ(platform::Camera::main(world), &first);
    // The field accepts an angle that cannot be drawn; the value meant for drawing is capped at
    // 179.
    first.fieldOfView = 500;
    EXPECT_FLOAT_EQ(first.drawableFieldOfView(), 179);
}

TEST(Particles, PlayWhenShownStopWhenHiddenAndOneShotsEnd) {
    platform::World world;
    GameObject& wind = world.createObject("WindParticle");
    // Hidden before the effect is added, so the effect has no chance to start on being added.
    wind.SetActive(false);
    auto& windFx = wind.AddComponent<platform::ParticleEffect>("Wind");
    EXPECT_FALSE(windFx.isPlaying());
    wind.SetActive(true);  // the boost shows the effect
    EXPECT_TRUE(windFx.isPlaying());
    world.runFor(3);
    EXPECT_TRUE(windFx.isPlaying()) << "a looping effect plays on";
    wind.SetActive(false);
    EXPECT_FALSE(windFx.isPlaying());

    GameObject& success = world.createObject("SuccessParticle");
    auto& burst = success.AddComponent<platform::ParticleEffect>("Success");
    // The effect is already playing when these are set, so both must take hold on a running
    // effect: 0.6 s then outlasts the 0.5 s duration.
    burst.loop = false;
    burst.duration = 0.5f;
    EXPECT_TRUE(burst.isPlaying());
    world.runFor(0.6);
    EXPECT_FALSE(burst.isPlaying());
    burst.Play();
    EXPECT_TRUE(burst.isPlaying());
    burst.setEnabled(false);
    burst.Play();
    EXPECT_FALSE(burst.isPlaying()) << "a disabled effect does not play";
}

TEST(Models, NamedModelsResolveAndBoundTheirParts) {
    using Primitive = platform::MeshRenderer::Primitive;
    // Each part gives its shape, centre, size, turn in degrees and colour. Bounds are measured as
    // reach from the model's origin, so the box, 1 high and centred at 0.5, counts as 1.0 on y and
    // not 0.5. On z the box's 2.0 beats the wheel's 1.8.
    platform::ModelLibrary::define(
        "TestCar", {{Primitive::Box, {0, 0.5f, 0}, {2, 1, 4}, {}, {1, 0, 0, 1}},
                    {Primitive::Cylinder, {1, 0.3f, 1.5f}, {0.6f, 0.2f, 0.6f}, {0, 0, 90}, {0, 0, 0, 1}}});
    platform::World world;
    GameObject& car = world.createObject("Car");
    auto& body = car.AddComponent<platform::MeshRenderer>(platform::MeshRenderer::ofModel("TestCar"));
    EXPECT_TRUE(body.resolvable());
    // The wheel turned on its side reaches x = 1 + 0.1 and z = 1.5 + 0.3; the body reaches y = 1.
    expectVec(body.halfExtents(), {1.1f, 1.0f, 2.0f});
    // An unknown name still makes a component; it just cannot be resolved and has no extent.
    auto& ghost = car.AddComponent<platform::MeshRenderer>(platform::MeshRenderer::ofModel("NoSuchModel"));
    EXPECT_FALSE(ghost.resolvable());
    expectVec(ghost.halfExtents(), {0, 0, 0});

    body.setEnabled(false);  // switch off the visible mesh
    EXPECT_FALSE(body.visible());
    // The library is shared by the whole process, so clearing it also keeps TestCar out of other
    // tests. A renderer that resolved before stops resolving, so the name has to stay defined
    // while it is in use.
    platform::ModelLibrary::clear();
    EXPECT_FALSE(body.resolvable());
}

}  // namespace
