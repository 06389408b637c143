// A volume fitted to an object holds every corner of every mesh below it, placed through
// every turn, scale and offset down the tree, and no more than that with its margin; the
// object's own pose plays no part (the box is in its local space).
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "platform/core/World.h"
#include "platform/scene/CullVolume.h"
#include "platform/scene/MeshRenderer.h"

using platform::GameObject;
using platform::MeshRenderer;
using platform::Quat;
using platform::Vec3;
using Primitive = MeshRenderer::Primitive;

namespace {

// Checks the fitted box against a second, independent computation. Each case builds a small tree
// of meshes, poses the root and fits a volume, then cornersBox walks the same tree to find the
// tight bounds in the root's local space. The two boxes have to agree on every face once the
// margin is allowed for, so a volume that is too small and one that is too large both fail.
constexpr float kMargin = 0.5f;

// The pose is local to the parent, so a mesh made under another mesh inherits its turn, scale and
// offset. The new object is returned so a caller can hang more meshes from it or hide it.
GameObject& mesh(GameObject& parent, Primitive kind, Vec3 at, Vec3 euler, Vec3 scale, Vec3 size) {
    GameObject& o = parent.createChild("Mesh");
    o.transform().setLocalPosition(at);
    o.transform().setLocalEulerAngles(euler);
    o.transform().setLocalScale(scale);
    o.AddComponent<MeshRenderer>(kind, size, platform::Color{});
    return o;
}

// The smallest box, in `root`'s local space, that holds every corner of every mesh below it,
// worked out through the world's own transforms.
void cornersBox(const GameObject& root, const GameObject& o, Vec3& lo, Vec3& hi) {
    // Neither the active state nor the enabled state is tested here, because hidden and
    // switched-off meshes count towards the bounds.
    for (const MeshRenderer* r : o.GetComponents<MeshRenderer>()) {
        const Vec3 h = r->halfExtents();
        // The three bits of c pick the sign on x, y and z: c = 5 (binary 101) gives +x, -y, +z,
        // and 0 to 7 cover all eight corners.
        for (int c = 0; c < 8; ++c) {
            const Vec3 local = r->center + Vec3{c & 1 ? h.x : -h.x, c & 2 ? h.y : -h.y, c & 4 ? h.z : -h.z};
            // Going out to the world and back through the root cancels the root's own pose, which
            // needs a root scale that is not zero.
            const Vec3 p = root.transform().inverseTransformPoint(o.transform().transformPoint(local));
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    }
    // The same root is handed down, so corners from every depth land in one space and widen the
    // same lo and hi.
    for (int i = 0; i < o.childCount(); ++i) cornersBox(root, *o.child(i), lo, hi);
}

TEST(CullVolumeFitTest, HoldsEveryCornerBelowAndNoMore) {
    struct Case {
        const char* name;
        Vec3 rootAt, rootEuler, rootScale;  // the fitted object's own pose
        std::function<void(GameObject&)> build;
    };
    const Case cases[] = {
        {.name = "one box at the origin",
         .rootAt = {},
         .rootEuler = {},
         .rootScale = {1, 1, 1},
         .build =
             [](GameObject& r) {
                 mesh(r, Primitive::Box, {}, {}, {1, 1, 1}, {2, 1, 3});
             }},
        {.name = "turned, scaled and moved parts two levels down",
         .rootAt = {5, 0, 40},
         .rootEuler = {0, 30, 0},
         .rootScale = {1, 1, 1},
         .build =
             [](GameObject& r) {
                 // The wedge below hangs from this turned, unevenly scaled cylinder. Boxing each
                 // level and then boxing that box again could come out too large, so corners have
                 // to be carried up one by one.
                 GameObject& arm = mesh(r, Primitive::Cylinder, {1, 2, 3}, {0, 45, 0}, {2, 1, 1}, {1, 4, 1});
                 mesh(arm, Primitive::Wedge, {0, 3, -2}, {20, 0, 70}, {1, 0.5f, 3}, {2, 2, 2});
                 mesh(r, Primitive::Sphere, {-6, 0, 0}, {}, {1, 1, 1}, {1, 1, 1});
             }},
        {.name = "an object waiting at a small scale",
         .rootAt = {-3, 1, 2},
         .rootEuler = {0, 200, 0},
         .rootScale = {0.1f, 0.1f, 0.1f},
         .build =
             [](GameObject& r) {
                 // The margin is in local units too: at a root scale of 0.1, the 0.5 margin spans
                 // only 0.05 in the world.
                 mesh(r, Primitive::Box, {0, 4, 0}, {}, {1, 1, 1}, {6, 8, 5});
                 mesh(r, Primitive::Wedge, {0, 9, -1}, {0, 180, 0}, {1, 1, 1}, {6.3f, 2, 2.7f});
             }},
        {.name = "a hidden mesh and a switched-off one still count",
         .rootAt = {},
         .rootEuler = {},
         .rootScale = {1, 1, 1},
         .build =
             [](GameObject& r) {
                 // The two meshes sit 20 apart on z, so skipping either one would move a face by
                 // about 20 and fail the case.
                 mesh(r, Primitive::Box, {0, 0, 10}, {}, {1, 1, 1}, {1, 1, 1}).SetActive(false);
                 mesh(r, Primitive::Box, {0, 0, -10}, {}, {1, 1, 1}, {1, 1, 1})
                     .GetComponent<MeshRenderer>()
                     ->setEnabled(false);
             }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::World world;
        GameObject& root = world.createObject("Root");
        c.build(root);
        root.transform().setPosition(c.rootAt);
        root.transform().setRotation(Quat::euler(c.rootEuler));
        root.transform().setLocalScale(c.rootScale);
        const platform::CullVolume* v = platform::CullVolume::fit(root, kMargin);
        ASSERT_NE(v, nullptr);
        constexpr float kBig = std::numeric_limits<float>::max();
        // Starting inside out lets the first corner replace both ends.
        Vec3 lo{kBig, kBig, kBig}, hi{-kBig, -kBig, -kBig};
        cornersBox(root, root, lo, hi);
        const Vec3 boxLo = v->center() - v->size() * 0.5f, boxHi = v->center() + v->size() * 0.5f;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(boxLo[axis], lo[axis] - kMargin, 1e-3f) << "axis " << axis;
            EXPECT_NEAR(boxHi[axis], hi[axis] + kMargin, 1e-3f) << "axis " << axis;
        }
    }
}

TEST(CullVolumeFitTest, AddsNoneWhereThereIsNoMesh) {
    platform::World world;
    GameObject& root = world.createObject("Root");
    // createChild returns the new child, so the search has to go two levels down before it can
    // conclude there is no mesh.
    root.createChild("Empty").createChild("Deeper");
    EXPECT_EQ(platform::CullVolume::fit(root, kMargin), nullptr);
    EXPECT_EQ(root.GetComponent<platform::CullVolume>(), nullptr);
}

}  // namespace
