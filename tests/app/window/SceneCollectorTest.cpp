// What the 3-D view gathers from the scene each frame: which solids, placed and coloured how,
// through which camera, with which shadows, and how moving parts move.
#include <gtest/gtest.h>

#include <cmath>

#include "app/window/GameView.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/ModelLibrary.h"
#include "platform/scene/ParticleEffect.h"
#include "platform/scene/VirtualCamera.h"
#include "platform/window/SceneCollector.h"

using platform::Color;
using platform::GameObject;
using platform::MeshRenderer;
using platform::Vec3;
using platform::window::DrawInstance;
using platform::window::SceneCollector;
using platform::window::SceneFrame;
using Primitive = MeshRenderer::Primitive;

namespace {

// The unit solid is centred on its own origin, so the model matrix takes the zero point to the
// centre of the placed solid.
Vec3 centreOf(const DrawInstance& d) {
    return d.model.transformPoint({});
}

// A camera 10 behind the origin and 3 up, looking along +z, and a collector.
struct SceneView : testing::Test {
    platform::World world;
    GameObject& cameraObject = world.createObject("Camera");
    platform::Camera& camera = cameraObject.AddComponent<platform::Camera>();
    // Keeps state between collects, such as how far wheels have rolled and how long a burst has
    // been flying, so each collect() in a test is a step in time and not a plain query.
    SceneCollector collector;
    // One frame is filled again by each collect(). A reference from an earlier call shows the
    // newest contents, so values to be compared have to be copied out first.
    SceneFrame frame;

    SceneView() {
        // The game's models, shadows and effects, as its window has them.
        platform::window::WindowOptions game = app::window::gameWindowOptions();
        // Taken from the game's own options, so the shadow and effect tests check the set-up the
        // game's window runs with.
        collector.shadowModels = game.shadowModels;
        collector.effectModel = game.effectModel;
        cameraObject.transform().setPosition({0, 3, -10});
    }

    GameObject& solid(const std::string& name, Primitive kind, Vec3 at, Vec3 size, Color c = {1, 1, 1, 1}) {
        GameObject& o = world.createObject(name);
        o.transform().setPosition(at);
        o.AddComponent<MeshRenderer>(kind, size, c);
        return o;
    }
    GameObject& model(const std::string& name, const std::string& modelName, Vec3 at,
                      Color c = {1, 1, 1, 1}) {
        GameObject& o = world.createObject(name);
        o.transform().setPosition(at);
        o.AddComponent<MeshRenderer>(MeshRenderer::ofModel(modelName, c));
        return o;
    }
    // Returns the shared frame, so a test may call this once and then read `frame` directly.
    const SceneFrame& collect() {
        collector.collect(world, frame);
        return frame;
    }
};

struct PrimitiveCase {
    Primitive kind;
    Vec3 size;
    Vec3 drawnExtents;  // lengths of the placed unit solid's axes
};

void PrintTo(const PrimitiveCase& c, std::ostream* os) {
    // Indexed by the enumerator's value, so the names must stay in the order of
    // MeshRenderer::Primitive.
    static const char* const kNames[] = {"Box", "Cylinder", "Sphere", "Wedge", "Model"};
    *os << kNames[static_cast<int>(c.kind)] << " of size (" << c.size.x << ", " << c.size.y << ", "
        << c.size.z << ")";
}

class PrimitivePlacement : public SceneView, public testing::WithParamInterface<PrimitiveCase> {};

TEST_P(PrimitivePlacement, TheUnitSolidTakesTheRenderersExtentsAndCentre) {
    const PrimitiveCase& c = GetParam();
    GameObject& o = solid("Solid", c.kind, {1, 0, 5}, c.size);
    o.GetComponent<MeshRenderer>()->center = {0, 2, 0};
    // Doubles every length as well as the centre offset: a box of 2 x 3 x 4 is drawn 4 x 6 x 8,
    // and its centre goes to y = 0 + 2 * 2 = 4.
    o.transform().setLocalScale({2, 2, 2});
    const SceneFrame& f = collect();
    ASSERT_EQ(f.opaque.size(), 1u);
    const DrawInstance& d = f.opaque[0];
    EXPECT_EQ(d.primitive, c.kind);
    // The matrix columns are the unit solid's axes once placed, so their lengths are the drawn
    // extents.
    EXPECT_NEAR(d.model.column(0).length(), 2 * c.drawnExtents.x, 1e-4f);
    EXPECT_NEAR(d.model.column(1).length(), 2 * c.drawnExtents.y, 1e-4f);
    EXPECT_NEAR(d.model.column(2).length(), 2 * c.drawnExtents.z, 1e-4f);
    Vec3 at = centreOf(d);
    EXPECT_NEAR(at.y, 4, 1e-4f);  // the centre is scaled with the object
    EXPECT_NEAR(at.z, 5, 1e-4f);
}

// The sizes are uneven on purpose: a cylinder takes its width from x and ignores z (9 is drawn as
// 2), and a sphere takes all three extents from x.
INSTANTIATE_TEST_SUITE_P(Primitives, PrimitivePlacement,
                         testing::Values(PrimitiveCase{Primitive::Box, {2, 3, 4}, {2, 3, 4}},
                                         PrimitiveCase{Primitive::Cylinder, {2, 3, 9}, {2, 3, 2}},
                                         PrimitiveCase{Primitive::Sphere, {2, 5, 7}, {2, 2, 2}},
                                         PrimitiveCase{Primitive::Wedge, {1, 2, 3}, {1, 2, 3}}));

TEST_F(SceneView, OnlyShownEnabledRenderersAreDrawn) {
    solid("Shown", Primitive::Box, {0, 0, 5}, {1, 1, 1});
    solid("Hidden", Primitive::Box, {0, 0, 5}, {1, 1, 1}).SetActive(false);
    solid("Switched off", Primitive::Box, {0, 0, 5}, {1, 1, 1})
        .GetComponent<MeshRenderer>()
        ->setEnabled(false);
    GameObject& parent = world.createObject("HiddenParent");
    GameObject& child = parent.createChild("Child");
    child.AddComponent<MeshRenderer>(Primitive::Box, Vec3{1, 1, 1}, Color{1, 1, 1, 1});
    // The child stays active itself; it is the hidden parent that keeps it out, and showing the
    // parent brings the count from 1 to 2.
    parent.SetActive(false);
    EXPECT_EQ(collect().solids(), 1u);
    parent.SetActive(true);
    EXPECT_EQ(collect().solids(), 2u);
}

TEST_F(SceneView, ModelPartsTakeTheRacersColourUnlessTheyKeepTheirOwn) {
    platform::ModelLibrary::Part paint, tyre;
    paint.color = {1, 1, 1, 1};
    tyre.color = {0.1f, 0.1f, 0.1f, 1};
    // An untinted part keeps its red, green and blue but still takes the renderer's alpha, so the
    // tyre comes out as 0.1, 0.1, 0.1 with 1 * 0.5 = 0.5.
    tyre.tinted = false;
    tyre.center = {0, 1, 0};
    platform::ModelLibrary::define("TwoPartToy", {paint, tyre});
    model("Toy", "TwoPartToy", {0, 0, 5}, {1, 0, 0, 0.5f});
    const SceneFrame& f = collect();
    ASSERT_EQ(f.transparent.size(), 2u);  // the renderer's alpha reaches every part
    // Searched by colour, because the order of the two see-through parts depends on their distance
    // and is not the point here.
    std::vector<Color> colours{f.transparent[0].color, f.transparent[1].color};
    EXPECT_NE(std::find(colours.begin(), colours.end(), Color{1, 0, 0, 0.5f}), colours.end());
    EXPECT_NE(std::find(colours.begin(), colours.end(), Color{0.1f, 0.1f, 0.1f, 0.5f}), colours.end());
}

TEST_F(SceneView, AnUnknownModelIsAProgrammerError) {
    model("A", "NoSuchModel", {0, 0, 5});
    // Expects the process to die in debug builds; with NDEBUG defined GoogleTest just runs the
    // statement, and the next test checks what comes of it.
    EXPECT_DEBUG_DEATH(collect(), "a mesh renderer names a model ModelLibrary does not know");
}

#ifdef NDEBUG
TEST_F(SceneView, InReleaseBuildsAnUnknownModelIsABoxWithOneErrorLine) {
    platform::LogCapture log;
    model("A", "NoSuchModel", {0, 0, 5});
    model("B", "NoSuchModel", {2, 0, 5});
    EXPECT_EQ(collect().opaque.size(), 2u);
    // Two objects collected twice meet the unknown model four times, and still one line is logged.
    collect();
    EXPECT_EQ(log.count("NoSuchModel"), 1);
}
#endif

TEST_F(SceneView, SeeThroughSolidsComeFarToNearAfterTheOpaqueOnes) {
    // Made in the order near, far, middle, so neither creation order nor its reverse would pass.
    // Blending needs the farthest drawn first, with the nearer ones over it.
    solid("Near water", Primitive::Box, {0, 0, 2}, {1, 1, 1}, {0, 0, 1, 0.8f});
    solid("Far water", Primitive::Box, {0, 0, 40}, {1, 1, 1}, {0, 0, 1, 0.8f});
    solid("Middle water", Primitive::Box, {0, 0, 20}, {1, 1, 1}, {0, 0, 1, 0.8f});
    solid("Road", Primitive::Box, {0, 0, 10}, {1, 1, 1});
    const SceneFrame& f = collect();
    ASSERT_EQ(f.opaque.size(), 1u);
    ASSERT_EQ(f.transparent.size(), 3u);
    EXPECT_NEAR(centreOf(f.transparent[0]).z, 40, 1e-4f);
    EXPECT_NEAR(centreOf(f.transparent[1]).z, 20, 1e-4f);
    EXPECT_NEAR(centreOf(f.transparent[2]).z, 2, 1e-4f);
}

TEST_F(SceneView, SolidsOutOfViewAreLeftOut) {
    solid("Ahead", Primitive::Box, {0, 0, 5}, {1, 1, 1});
    solid("Behind the camera", Primitive::Box, {0, 0, -30}, {1, 1, 1});
    solid("Far to the side", Primitive::Box, {200, 0, 5}, {1, 1, 1});
    solid("Lost in the fog", Primitive::Box, {0, 0, 2000}, {1, 1, 1});
    // Its centre is behind the camera, but it spans z = -60 to 0 and the camera stands at -10, so
    // its front end is in view. Culling must go by the extents and not by the centre.
    solid("Big, reaching into view", Primitive::Box, {0, 0, -30}, {1, 1, 60});
    const SceneFrame& f = collect();
    EXPECT_EQ(f.opaque.size(), 2u);
    EXPECT_EQ(f.culled, 3);
}

TEST_F(SceneView, TheLiveVirtualCameraGivesThePoseAndTheCameraTheFieldOfView) {
    camera.fieldOfView = 40;
    EXPECT_TRUE(collect().camera.fromScene);
    EXPECT_FLOAT_EQ(frame.camera.position.y, 3);
    EXPECT_FLOAT_EQ(frame.camera.fieldOfView, 40);

    // A live virtual camera takes over the position, while the field of view of 40 still comes
    // from the Camera component.
    GameObject& hub = world.createObject("HubCamera");
    hub.transform().setPosition({7, 20, 1});
    hub.AddComponent<platform::VirtualCamera>();
    EXPECT_FLOAT_EQ(collect().camera.position.x, 7);
    EXPECT_FLOAT_EQ(frame.camera.fieldOfView, 40);

    hub.SetActive(false);
    // Both have to be hidden: with the hub alone gone, the Camera would give the view again.
    cameraObject.SetActive(false);
    EXPECT_FALSE(collect().camera.fromScene);  // nothing to look through: a default view
}

struct ShadowCase {
    const char* what;
    const char* modelName;
    float racerBaseY;    // where the racer's body stands (its base)
    bool platformBelow;  // a block with its top at 2 under the racer
    bool shadowExpected;
    // Read only when a shadow is expected.
    float shadowY;
};

void PrintTo(const ShadowCase& c, std::ostream* os) {
    *os << c.what;
}

class BlobShadows : public SceneView, public testing::WithParamInterface<ShadowCase> {};

TEST_P(BlobShadows, FallOnTheHighestSolidBelowTheRacer) {
    const ShadowCase& c = GetParam();
    // Centred at -0.5 and 1 high, so its top is at y = 0; the platform, centred at 1 and 2 high,
    // has its top at 2.
    solid("Road", Primitive::Box, {0, -0.5f, 5}, {20, 1, 40});
    if (c.platformBelow) solid("Platform", Primitive::Box, {0, 1, 5}, {4, 2, 4});
    solid("Roof", Primitive::Box, {0, 30, 5}, {20, 1, 40});   // above everything: never shadowed
    model("Body", c.modelName, {0, c.racerBaseY + 0.5f, 5});  // a body's origin is 0.5 above its base
    const SceneFrame& f = collect();
    ASSERT_EQ(f.shadows.size(), c.shadowExpected ? 1u : 0u) << c.what;
    if (!c.shadowExpected) return;
    // The tolerance leaves room for a shadow held slightly off the surface.
    EXPECT_NEAR(f.shadows[0].center.y, c.shadowY, 0.05f) << c.what;
    EXPECT_NEAR(f.shadows[0].center.z, 5, 1e-3f) << c.what;
    EXPECT_GT(f.shadows[0].strength, 0) << c.what;
}

// The helicopter, with its base at 6, has both platform and road below it and must take the
// platform's 2, the higher one. The glider at 25 is too far above the road for a shadow, and the
// last case stands right on the road but is no racer. The model name becomes the test's name, so
// it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Racers, BlobShadows,
    testing::Values(ShadowCase{"a car on the road", "Car", 0, false, true, 0},
                    ShadowCase{"a runner on a platform", "Character", 2, true, true, 2},
                    ShadowCase{"a helicopter above the platform", "Helicopter", 6, true, true, 2},
                    ShadowCase{"a glider far up", "Glider", 25, false, false, 0},
                    ShadowCase{"a model that is not a racer", "SuccessParticle", 0, false, false, 0}),
    [](const testing::TestParamInfo<ShadowCase>& i) { return std::string(i.param.modelName); });

// Counts the runner's box parts whose centre is above its shoulders: raised arms.
int raisedArms(const SceneFrame& f) {
    // Heights are in world units, so this and legSwing hold for a runner standing at the origin.
    int n = 0;
    for (const DrawInstance& d : f.opaque)
        if (d.primitive == Primitive::Box && centreOf(d).y > 0.85f) ++n;
    return n;
}

// The farthest any box centred below y = 0 is from z = 0. Taking the absolute value lets a leg
// count whether it is swinging forwards or back.
float legSwing(const SceneFrame& f) {
    float most = 0;
    for (const DrawInstance& d : f.opaque)
        if (d.primitive == Primitive::Box && centreOf(d).y < 0)
            most = std::max(most, std::fabs(centreOf(d).z));
    return most;
}

TEST_F(SceneView, TheRunnersLimbsFollowItsAnimatorState) {
    GameObject& runner = model("Character", "Character", {0, 0, 0});
    auto& anim = runner.AddComponent<platform::Animator>();
    struct Case {
        const char* state;
        int raised;
        bool legsSwing;
    };
    // One animator plays the states one after another, so each case also checks that the pose
    // before it is gone: Fall raises two arms, and Cash_Run must bring them down again.
    for (const Case& c : {Case{"Idle", 0, false}, Case{"Run", 0, true}, Case{"Climb", 2, true},
                          Case{"Fall", 2, true}, Case{"Cash_Run", 0, true}}) {
        anim.Play(c.state);
        world.runFrames(6);  // 0.1 s into the state
        const SceneFrame& f = collect();
        EXPECT_EQ(raisedArms(f), c.raised) << c.state;
        EXPECT_EQ(legSwing(f) > 0.05f, c.legsSwing) << c.state;
    }
}

TEST_F(SceneView, WheelsRollWithTheGroundCovered) {
    GameObject& car = model("Car", "Car", {0, 0.5f, 0});
    // Collects anew on each call, so the wheels are brought up to where the car stands at that
    // moment. Cylinders are what tells the wheels from the rest of the car.
    auto wheelAxes = [&] {
        std::vector<Vec3> axes;
        for (const DrawInstance& d : collect().opaque)
            if (d.primitive == Primitive::Cylinder) axes.push_back(d.model.column(1).normalized());
        return axes;
    };
    std::vector<Vec3> atStart = wheelAxes();
    ASSERT_EQ(atStart.size(), 4u);
    car.transform().setPosition({0, 0.5f, 0.3f});
    std::vector<Vec3> moved = wheelAxes();
    // A wheel's axle stays along x while the wheel turns about it: the cylinder's own axis
    // (its axle) is unchanged, so the turn shows in its other axes.
    EXPECT_NEAR(std::fabs(moved[0].x), 1, 1e-3f);
    // The x axis of the first cylinder, at right angles to its axle, so it swings round as the
    // wheel rolls. Comparing results relies on each collect giving the wheels in the same order.
    auto spokes = [&] {
        for (const DrawInstance& d : collect().opaque)
            if (d.primitive == Primitive::Cylinder) return d.model.column(0).normalized();
        return Vec3{};
    };
    car.transform().setPosition({0, 0.5f, 0});
    Vec3 a = spokes();
    car.transform().setPosition({0, 0.5f, 0.3f});
    Vec3 b = spokes();
    // 0.3 of road on a radius of 0.23 is about 1.3 radians, which moves the tip of a unit spoke by
    // about 1.2, well over the limit.
    EXPECT_GT((a - b).length(), 0.3f);
    const float radius = 0.23f;  // the car's wheels
    // One circumference, about 1.445, from z = 0, where `a` was taken.
    car.transform().setPosition({0, 0.5f, 2 * 3.14159265f * radius});
    EXPECT_LT((spokes() - a).length(), 1e-3f);  // a whole turn later it looks the same
    // The car backs up from 1.445 to 0.3 and the spoke has to match `b` again, so the roll follows
    // the direction of travel; adding up distance regardless of direction would fail here.
    car.transform().setPosition({0, 0.5f, 0.3f});
    EXPECT_LT((spokes() - b).length(), 1e-5f);  // and standing still it does not turn
}

TEST_F(SceneView, ABurstFliesOutOnceShownAndStartsAgainWhenShownAgain) {
    GameObject& burst = model("Burst", "BalloonBurst", {0, 1, 5});
    // Returns the farthest distance of a piece from the burst's origin and the number of pieces.
    // Both lists are searched, since a piece with alpha below 1 is in the transparent one.
    auto reach = [&] {
        float most = 0;
        const SceneFrame& f = collect();
        for (const DrawInstance& d : f.opaque) most = std::max(most, (centreOf(d) - Vec3{0, 1, 5}).length());
        for (const DrawInstance& d : f.transparent)
            most = std::max(most, (centreOf(d) - Vec3{0, 1, 5}).length());
        return std::make_pair(most, f.solids());
    };
    auto [r0, n0] = reach();
    EXPECT_GT(n0, 0u);
    // 12 frames are 0.2 s of flight; the 60 below bring it to 1.2 s, past the end of the burst
    // while its object is still active.
    world.runFrames(12);
    auto [r1, n1] = reach();
    EXPECT_GT(r1, r0 + 0.5f);
    world.runFrames(60);
    EXPECT_EQ(reach().second, 0u);  // gone once its life is over
    burst.SetActive(false);
    // Lets the collector meet the burst while it is hidden, between its two showings.
    collect();
    burst.SetActive(true);
    // The full number of pieces is back, although the first flight had ended with none.
    EXPECT_EQ(reach().second, n0);
}

TEST_F(SceneView, APlayingParticleEffectIsDrawnAsItsEffectModel) {
    GameObject& o = world.createObject("Wind");
    o.transform().setPosition({0, 1, 5});
    auto& fx = o.AddComponent<platform::ParticleEffect>("Wind");
    // Nothing has called a play method: the effect is drawn from the moment it is added, through
    // the fixture's effectModel, and is gone in the first collect after Stop().
    EXPECT_GT(collect().solids(), 0u);
    fx.Stop();
    EXPECT_EQ(collect().solids(), 0u);
}

}  // namespace
