// What blocks a line of sight: only opaque solids that are drawn, by their true shape.
#include <gtest/gtest.h>

#include <cctype>

#include "content/SightLine.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/ModelLibrary.h"

namespace {

using platform::Color;
using platform::GameObject;
using platform::MeshRenderer;
using platform::Vec3;
using P = MeshRenderer::Primitive;

// Over 20 units of z the line sinks 4.5, or 0.225 per unit. The sizes and places of the cases are
// chosen against that slope.
constexpr Vec3 kEye{0, 5, -10};
constexpr Vec3 kTarget{0, 0.5f, 10};  // the line passes y = 2.75 at z = 0

struct Case {
    const char* name;
    P primitive;
    Vec3 at;
    // Full edge lengths, centred on `at`: a height of 4 at y = 2 spans 0 to 4.
    Vec3 size;
    Vec3 euler;
    float alpha;
    bool blocks;
};

// Lets a failure print the case's name; without it the test library would dump the struct's raw
// bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class SightLineCase : public ::testing::TestWithParam<Case> {};

TEST_P(SightLineCase, OnlyOpaqueDrawnSolidsOnTheLineBlockIt) {
    const Case& c = GetParam();
    platform::World world;
    GameObject& o = world.createObject("Piece");
    o.transform().setPosition(c.at);
    o.transform().setEulerAngles(c.euler);
    o.AddComponent<MeshRenderer>(c.primitive, c.size, Color{1, 1, 1, c.alpha});
    EXPECT_EQ(!content::SightLine::clear(world, kEye, kTarget), c.blocks);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, SightLineCase,
    ::testing::Values(
        Case{"a wall across the line", P::Box, {0, 2, 0}, {20, 4, 1}, {}, 1, true},
        Case{"a wall below the line", P::Box, {0, 1, 0}, {20, 2, 1}, {}, 1, false},
        Case{"a wall beside the line", P::Box, {5, 2, 0}, {4, 4, 1}, {}, 1, false},
        Case{"a see-through wall", P::Box, {0, 2, 0}, {20, 4, 1}, {}, 0.85f, false},
        Case{"a wall beyond the target", P::Box, {0, 2, 12}, {20, 4, 1}, {}, 1, false},
        Case{"a pole laid along the lane under it",
             P::Box,
             {0, 1.5f, 0},
             {0.2f, 4, 0.2f},
             {90, 0, 0},
             1,
             false},
        Case{"a slab turned up across it", P::Box, {0, 2.0f, 0}, {20, 0.2f, 3}, {60, 0, 0}, 1, true},
        // The sphere's box would reach the line; the sphere does not.
        Case{"a ball just under the line", P::Sphere, {0, 1.3f, 0}, {2.6f, 2.6f, 2.6f}, {}, 1, false},
        Case{"a ball on the line", P::Sphere, {0, 2.5f, 0}, {1, 1, 1}, {}, 1, true},
        Case{"the eye inside a rock", P::Box, kEye, {2, 2, 2}, {}, 1, true}),
    [](const auto& param) {
        // Test names may hold only letters, digits and underscores, so "a wall across the line"
        // becomes "a_wall_across_the_line". Two names that differ just in punctuation would
        // collide.
        std::string n = param.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(SightLine, ARampBlocksOnlyUnderItsSlope) {
    // Rising along +z from nothing at z = -2 to 3 high at z = 2: at height 2 a line is inside
    // the ramp's box from z = -2 on, but under its slope only beyond z = 0.67.
    platform::World world;
    GameObject& ramp = world.createObject("Ramp");
    ramp.transform().setPosition({0, 1.5f, 0});
    ramp.AddComponent<MeshRenderer>(P::Wedge, Vec3{20, 3, 4}, Color{1, 1, 1, 1});
    // The slope rises 3 over 4 units, or 0.75 per unit. This line ends at z = 0.5, where the ramp
    // is 1.875 high and still below 2. The next one runs on to 1.5, where it is 2.625 high.
    EXPECT_TRUE(content::SightLine::clear(world, {0, 2, -10}, {0, 2, 0.5f}));
    EXPECT_FALSE(content::SightLine::clear(world, {0, 2, -10}, {0, 2, 1.5f}));
}

TEST(SightLine, HiddenObjectsDisabledRenderersAndTheIgnoredRacerDoNotBlock) {
    platform::World world;
    // All the walls stand in the same place across the line, so any one of them would block it if
    // its exclusion failed.
    auto wall = [&](const char* name) -> GameObject& {
        GameObject& o = world.createObject(name);
        o.transform().setPosition({0, 2, 0});
        o.AddComponent<MeshRenderer>(P::Box, Vec3{20, 4, 1}, Color{1, 1, 1, 1});
        return o;
    };
    wall("Hidden").SetActive(false);
    wall("Off").GetComponent<MeshRenderer>()->setEnabled(false);
    GameObject& racer = world.createObject("Racer");
    GameObject& body = racer.createChild("Body");
    body.transform().setPosition({0, 2, 0});
    body.AddComponent<MeshRenderer>(P::Box, Vec3{20, 4, 1}, Color{1, 1, 1, 1});
    // The ignored object is the parent while the mesh sits on its child, so ignoring must cover
    // everything below the given object.
    EXPECT_TRUE(content::SightLine::clear(world, kEye, kTarget, &racer));
    // The same line without the exception finds the body, which proves that it was really in the
    // way. The hidden and disabled walls at the same spot are still passed over.
    content::SightBlocker b = content::SightLine::firstBlocker(world, kEye, kTarget);
    EXPECT_EQ(b.object, &body);
    EXPECT_EQ(content::SightLine::describe(b), "Body in Racer");
}

TEST(SightLine, AModelBlocksByItsPartsAndTheNearestBlockerIsNamed) {
    // Model parts are placed relative to the object. The post at x = 9 stays clear of the line, so
    // the bar has to be what blocks it.
    platform::ModelLibrary::define("SightTestGate",
                                   {{.primitive = P::Box, .center = {0, 4, 0}, .size = {20, 1, 1}},
                                    {.primitive = P::Box, .center = {9, 2, 0}, .size = {1, 4, 1}}});
    platform::World world;
    GameObject& gate = world.createObject("Gate");
    gate.transform().setPosition({0, -1.5f, 0});  // the bar at y 2.5 crosses the line at z = 0
    gate.AddComponent<MeshRenderer>(MeshRenderer::ofModel("SightTestGate"));
    GameObject& far = world.createObject("Far");
    // This wall spans y 0 to 2, and the line is down to about 1.06 at its near face, so it blocks
    // as well, but further along than the gate.
    far.transform().setPosition({0, 1, 8});
    far.AddComponent<MeshRenderer>(P::Box, Vec3{20, 2, 1}, Color{1, 1, 1, 1});
    content::SightBlocker b = content::SightLine::firstBlocker(world, kEye, kTarget);
    EXPECT_EQ(b.object, &gate);
    // `at` is a fraction of the way from eye to target. The bar's near face at z = -0.5 is 9.5 of
    // 20 along, or 0.475, which the tolerance allows.
    EXPECT_NEAR(b.at, 0.5f, 0.05f);
    gate.transform().setPosition({0, 5, 0});  // raised clear: only the far wall is left
    EXPECT_EQ(content::SightLine::firstBlocker(world, kEye, kTarget).object, &far);
    // The library is shared by the whole test program, so the test's parts are taken out again.
    platform::ModelLibrary::define("SightTestGate", {});
}

}  // namespace
