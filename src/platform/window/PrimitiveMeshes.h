#pragma once
// The unit solids the 3-D view is drawn from, as flat-shaded triangle lists (every triangle
// carries its face's outward normal, so faces read as facets under the light):
//
//   Box       the cube [-0.5, 0.5]³
//   Cylinder  diameter 1 and height 1 standing on y, centred, kCylinderSides sides
//   Sphere    diameter 1, a subdivided icosahedron
//   Wedge     the cube's extent, its top sloping from full height at +z to nothing at -z
//   Disc      a flat circle of diameter 1 in the xz plane facing up (blob shadows)
//
// Triangles are wound so that cross(b - a, c - a) points along the outward normal.
#include <vector>

#include "platform/math/Vec.h"
#include "platform/scene/MeshRenderer.h"

namespace platform::window {

struct MeshVertex {
    platform::Vec3 position;
    platform::Vec3 normal;
};

struct PrimitiveMeshes {
    static constexpr int kCylinderSides = 16;
    static constexpr int kDiscSides = 24;

    static std::vector<MeshVertex> box();
    static std::vector<MeshVertex> cylinder();
    static std::vector<MeshVertex> sphere();
    static std::vector<MeshVertex> wedge();
    static std::vector<MeshVertex> disc();
    // The mesh of a drawable primitive (Model has none: its parts are drawn instead).
    static std::vector<MeshVertex> of(platform::MeshRenderer::Primitive kind);
};

}  // namespace platform::window
