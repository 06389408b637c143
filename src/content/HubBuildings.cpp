/*
 * Puts together building models from boxes, wedges, spheres and cylinders, and translates between
 * building kinds and their names. A single table ties each kind to its name and its shaping
 * function, and the lookups in both directions read that table. addBuildingParts finds the row for
 * the building's kind and calls its function, which hangs child objects on the root. Coordinates
 * are local to that root, with the ground at y = 0 and the front at -z, so turning the root turns
 * the whole model. Parts are only added, so a second call on the same root would double them.
 */
#include "content/HubBuildings.h"

#include <algorithm>
#include <cassert>
#include <iterator>

#include "platform/scene/MeshRenderer.h"

namespace content {

using platform::Color;
using platform::GameObject;
using platform::MeshRenderer;
using platform::Vec3;
using Primitive = MeshRenderer::Primitive;

namespace {

// Scales the colour channels but keeps alpha, so a darker trim is no more transparent than the
// wall.
Color shade(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

constexpr Color kRoof{0.62f, 0.22f, 0.18f, 1};
constexpr Color kWindow{0.70f, 0.86f, 0.95f, 1};
constexpr Color kDoor{0.36f, 0.24f, 0.16f, 1};
constexpr Color kTrim{0.95f, 0.93f, 0.88f, 1};

// The centre is relative to the root and no rotation is set; a turned part, such as the back roof,
// has to be built by hand.
void part(GameObject& root, const char* name, Primitive kind, Vec3 center, Vec3 size, Color c) {
    GameObject& o = root.createChild(name);
    o.transform().setLocalPosition(center);
    o.AddComponent<MeshRenderer>(kind, size, c);
}

// The front faces the street: -x for a plot right of it, +x for one on the left; the model
// is built facing -z and the builder turns the root.
void windows(GameObject& root, const HubBuilding& b, float fromY, int rows) {
    // Dividing by rows + 1 leaves a gap below the first row and above the last. A tower 8 high has
    // 5 rows from y = 1, so the step is 7 / 6, about 1.17, and the centres run from 2.17 to 6.83.
    const float step = (b.height - fromY) / static_cast<float>(rows + 1);
    for (int r = 1; r <= rows; ++r)
        for (float x : {-b.width * 0.25f, b.width * 0.25f})
            part(root, "Window", Primitive::Box,
                 {x, fromY + step * static_cast<float>(r), -b.depth / 2 - 0.03f},
                 {b.width * 0.18f, step * 0.5f, 0.06f}, kWindow);
}

void house(GameObject& root, const HubBuilding& b) {
    const float wall = b.height * 0.65f;
    part(root, "Walls", Primitive::Box, {0, wall / 2, 0}, {b.width, wall, b.depth}, b.colour);
    // A gable roof from two wedges, ridge across x.
    const float roof = b.height - wall;
    // Each wedge covers half the depth plus 0.15. Centred a quarter depth from the middle, it
    // overhangs the eaves by 0.075 and overlaps its twin by as much at the ridge.
    const Vec3 half{b.width + 0.3f, roof, b.depth / 2 + 0.15f};
    part(root, "RoofFront", Primitive::Wedge, {0, wall + roof / 2, -b.depth / 4}, half, kRoof);
    GameObject& back = root.createChild("RoofBack");
    back.transform().setLocalPosition({0, wall + roof / 2, b.depth / 4});
    back.transform().setLocalEulerAngles({0, 180, 0});
    back.AddComponent<MeshRenderer>(Primitive::Wedge, half, kRoof);
    part(root, "Door", Primitive::Box, {0, 0.6f, -b.depth / 2 - 0.03f}, {0.8f, 1.2f, 0.06f}, kDoor);
    windows(root, b, 1.2f, 1);
}

void shop(GameObject& root, const HubBuilding& b) {
    part(root, "Walls", Primitive::Box, {0, b.height / 2, 0}, {b.width, b.height, b.depth}, b.colour);
    part(root, "Awning", Primitive::Wedge, {0, b.height * 0.6f, -b.depth / 2 - 0.5f}, {b.width, 0.4f, 1.0f},
         kTrim);
    part(root, "ShopWindow", Primitive::Box, {0, b.height * 0.3f, -b.depth / 2 - 0.03f},
         {b.width * 0.7f, b.height * 0.35f, 0.06f}, kWindow);
    part(root, "Sign", Primitive::Box, {0, b.height * 0.85f, -b.depth / 2 - 0.05f},
         {b.width * 0.6f, 0.5f, 0.1f}, shade(b.colour, 0.6f));
}

void tower(GameObject& root, const HubBuilding& b) {
    const float w = b.width * 0.8f, d = b.depth * 0.8f;
    part(root, "Base", Primitive::Box, {0, 0.5f, 0}, {b.width, 1.0f, b.depth}, shade(b.colour, 0.7f));
    part(root, "Shaft", Primitive::Box, {0, b.height / 2, 0}, {w, b.height - 0.4f, d}, b.colour);
    part(root, "Top", Primitive::Box, {0, b.height - 0.2f, 0}, {w + 0.3f, 0.4f, d + 0.3f}, kTrim);
    // The windows must lie on the narrowed shaft, so a copy carries the shaft's width and depth in
    // place of the footprint's.
    HubBuilding face = b;
    face.width = w;
    face.depth = d;
    windows(root, face, 1.0f, static_cast<int>(b.height / 1.6f));
}

void hall(GameObject& root, const HubBuilding& b) {
    const float wall = b.height * 0.55f;
    part(root, "Walls", Primitive::Box, {0, wall / 2, 0}, {b.width, wall, b.depth}, b.colour);
    // The dome is sized by the shorter side of the footprint, not by the height. Its centre lies
    // at the wall top, so the lower half is hidden inside the walls.
    const float dome = std::min(b.width, b.depth) * 0.7f;
    part(root, "Dome", Primitive::Sphere, {0, wall, 0}, {dome, dome, dome}, kTrim);
    for (float x : {-b.width * 0.3f, 0.0f, b.width * 0.3f})
        part(root, "Column", Primitive::Cylinder, {x, wall / 2, -b.depth / 2 - 0.3f}, {0.35f, wall, 0.35f},
             kTrim);
}

struct KindRow {
    BuildingKind kind;
    const char* name;
    void (*build)(GameObject&, const HubBuilding&);
};

// A new kind needs a row here; without one the hub file cannot name it and row() asserts.
constexpr KindRow kKinds[] = {
    {.kind = BuildingKind::House, .name = "house", .build = house},
    {.kind = BuildingKind::Shop, .name = "shop", .build = shop},
    {.kind = BuildingKind::Tower, .name = "tower", .build = tower},
    {.kind = BuildingKind::Hall, .name = "hall", .build = hall},
};

const KindRow& row(BuildingKind k) {
    for (const KindRow& r : kKinds)
        if (r.kind == k) return r;
    assert(false && "a building kind without a row");
    return kKinds[0];
}

}  // namespace

const char* buildingKindName(BuildingKind k) {
    return row(k).name;
}

std::optional<BuildingKind> buildingKindFromName(const std::string& name) {
    for (const KindRow& r : kKinds)
        if (name == r.name) return r.kind;
    return std::nullopt;
}

std::string buildingKindNames() {
    std::string out;
    const size_t n = std::size(kKinds);
    for (size_t i = 0; i < n; ++i)
        out += std::string(i == 0 ? "" : i + 1 == n ? " or " : ", ") + kKinds[i].name;
    return out;
}

void addBuildingParts(GameObject& root, const HubBuilding& building) {
    row(building.kind).build(root, building);
}

}  // namespace content
