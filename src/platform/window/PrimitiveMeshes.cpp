/*
 * Generates the vertices of the unit solids as plain triangle lists without an index buffer. Each
 * shape only has to name its corners: tri() works out the face normal and fixes the winding from a
 * point known to lie inside the solid, and quad() splits a four-cornered face into two such
 * triangles. Nothing is cached, so each call builds its list anew.
 */
#include "platform/window/PrimitiveMeshes.h"

#include <array>
#include <cmath>
#include <map>
#include <utility>

#include "platform/math/Mathf.h"

namespace platform::window {

using platform::Vec3;

namespace {

// Appends a triangle, flipping it if needed so that it faces away from `inside`.
void tri(std::vector<MeshVertex>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 inside = {}) {
    // The normal is compared with the direction from `inside` to the triangle's centre, so corners
    // may come in either winding. `inside` must lie off the triangle's plane, on the inner side.
    Vec3 n = Vec3::cross(b - a, c - a).normalized();
    if (Vec3::dot(n, (a + b + c) / 3 - inside) < 0) {
        std::swap(b, c);
        n = -n;
    }
    out.push_back({a, n});
    out.push_back({b, n});
    out.push_back({c, n});
}

// The corners must go round the edge in order, since the split runs along the diagonal from a to
// c.
void quad(std::vector<MeshVertex>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 inside = {}) {
    tri(out, a, b, c, inside);
    tri(out, a, c, d, inside);
}

// A point at radius 0.5; i == sides comes round to the start again, so the last side closes the
// ring. With 16 sides, i = 4 is a quarter turn: x near 0, z = 0.5.
Vec3 onCircle(int i, int sides, float y) {
    float a = 2 * platform::Mathf::PI * static_cast<float>(i) / static_cast<float>(sides);
    return {0.5f * std::cos(a), y, 0.5f * std::sin(a)};
}

}  // namespace

std::vector<MeshVertex> PrimitiveMeshes::box() {
    std::vector<MeshVertex> out;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float s : {-h, h}) {
            Vec3 corner[4];
            for (int k = 0; k < 4; ++k) {
                // For k = 0 to 3, (u, v) runs (-h, -h), (h, -h), (h, h), (-h, h), round the face
                // as quad() needs.
                float u = (k == 1 || k == 2) ? h : -h, v = (k >= 2) ? h : -h;
                Vec3 p;
                p[axis] = s;
                p[(axis + 1) % 3] = u;
                p[(axis + 2) % 3] = v;
                corner[k] = p;
            }
            quad(out, corner[0], corner[1], corner[2], corner[3]);
        }
    return out;
}

std::vector<MeshVertex> PrimitiveMeshes::cylinder() {
    std::vector<MeshVertex> out;
    const int n = kCylinderSides;
    for (int i = 0; i < n; ++i) {
        // Each side adds a wall of two triangles and one triangle to either cap, 12 vertices in
        // all, so 16 sides make 192.
        Vec3 b0 = onCircle(i, n, -0.5f), b1 = onCircle(i + 1, n, -0.5f);
        Vec3 t0 = onCircle(i, n, 0.5f), t1 = onCircle(i + 1, n, 0.5f);
        quad(out, b0, b1, t1, t0);
        tri(out, {0, 0.5f, 0}, t0, t1, {0, 0, 0});
        tri(out, {0, -0.5f, 0}, b0, b1, {0, 0, 0});
    }
    return out;
}

std::vector<MeshVertex> PrimitiveMeshes::sphere() {
    // An icosahedron subdivided once: 80 facets, round enough for heads and balloons.
    const float t = (1 + std::sqrt(5.0f)) / 2;
    std::vector<Vec3> v = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                           {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    std::vector<std::array<int, 3>> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                             {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                             {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                             {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    // With the corners at length 1, a normalized midpoint lands on the same sphere; the size is
    // halved only on output.
    for (Vec3& p : v) p = p.normalized();
    std::map<std::pair<int, int>, int> middle;
    // Returns the index of an edge's midpoint, adding it at first use. Ordering the pair lets both
    // faces beside an edge find the same point: 30 edges bring the 12 corners to 42 points.
    auto mid = [&](int a, int b) {
        auto key = std::minmax(a, b);
        auto it = middle.find(key);
        if (it != middle.end()) return it->second;
        v.push_back(((v[static_cast<size_t>(a)] + v[static_cast<size_t>(b)]) * 0.5f).normalized());
        int index = static_cast<int>(v.size()) - 1;
        middle[key] = index;
        return index;
    };
    std::vector<MeshVertex> out;
    for (const auto& f : faces) {
        int a = mid(f[0], f[1]), b = mid(f[1], f[2]), c = mid(f[2], f[0]);
        // Three corner triangles and the middle one replace each face, 20 * 4 = 80 in all.
        for (const std::array<int, 3>& g :
             {std::array<int, 3>{f[0], a, c}, {f[1], b, a}, {f[2], c, b}, {a, b, c}})
            tri(out, v[static_cast<size_t>(g[0])] * 0.5f, v[static_cast<size_t>(g[1])] * 0.5f,
                v[static_cast<size_t>(g[2])] * 0.5f);
    }
    return out;
}

std::vector<MeshVertex> PrimitiveMeshes::wedge() {
    std::vector<MeshVertex> out;
    const float h = 0.5f;
    // The slope is the plane y = z, which passes through the origin, so the default `inside` could
    // not tell its two sides apart. This point has y below z and lies within the solid.
    Vec3 inside{0, -0.2f, 0.2f};
    Vec3 b00{-h, -h, -h}, b10{h, -h, -h}, b01{-h, -h, h}, b11{h, -h, h};  // bottom corners
    Vec3 t01{-h, h, h}, t11{h, h, h};                                     // top edge at +z
    quad(out, b00, b10, b11, b01, inside);                                // bottom
    quad(out, b01, b11, t11, t01, inside);                                // back face at +z
    quad(out, b00, b10, t11, t01, inside);                                // the slope
    tri(out, b00, b01, t01, inside);                                      // sides
    tri(out, b10, b11, t11, inside);
    return out;
}

std::vector<MeshVertex> PrimitiveMeshes::disc() {
    // A fan around the centre; the `inside` point below it makes the normals point up.
    std::vector<MeshVertex> out;
    for (int i = 0; i < kDiscSides; ++i)
        tri(out, {0, 0, 0}, onCircle(i, kDiscSides, 0), onCircle(i + 1, kDiscSides, 0), {0, -1, 0});
    return out;
}

std::vector<MeshVertex> PrimitiveMeshes::of(platform::MeshRenderer::Primitive kind) {
    using P = platform::MeshRenderer::Primitive;
    switch (kind) {
        case P::Box:
            return box();
        case P::Cylinder:
            return cylinder();
        case P::Sphere:
            return sphere();
        case P::Wedge:
            return wedge();
        case P::Model:
            // Leaves the switch for the empty list.
            break;
    }
    return {};
}

}  // namespace platform::window
