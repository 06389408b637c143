#include "content/CourseDecor.h"

#include "content/CourseBuilder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/MeshRenderer.h"
#include "vehicle/BaloonHit.h"

namespace content {

using platform::Color;
using platform::GameObject;
using platform::MeshRenderer;
using platform::Vec3;

Color terrainColor(const std::string& tag) {
    if (tag == "Road") return {0.36f, 0.37f, 0.40f, 1};
    if (tag == "Water") return {0.16f, 0.45f, 0.85f, 0.85f};
    if (tag == "Ground") return {0.45f, 0.62f, 0.30f, 1};
    if (tag == "Snow") return {0.94f, 0.96f, 1.0f, 1};
    if (tag == "Climb") return {0.55f, 0.38f, 0.24f, 1};
    if (tag == "AIHelicopter") return {0.72f, 0.25f, 0.20f, 1};
    if (tag == "Glide") return {0.95f, 0.60f, 0.15f, 1};
    if (tag == "Bridge") return {0.62f, 0.44f, 0.26f, 1};
    if (tag == "Stair") return {0.80f, 0.78f, 0.72f, 1};
    if (tag == "Rock") return {0.42f, 0.40f, 0.38f, 1};
    if (tag == "RaceFinish") return {1, 1, 1, 1};
    return {0.7f, 0.7f, 0.7f, 1};
}

namespace {

Vec3 colliderSize(const GameObject& o) {
    auto* box = o.GetComponent<platform::BoxCollider>();
    return box ? box->size : Vec3{1, 1, 1};
}

void mesh(GameObject& o, Vec3 size, Color c, MeshRenderer::Primitive kind = MeshRenderer::Primitive::Box) {
    o.AddComponent<MeshRenderer>(kind, size, c);
}

GameObject& piece(GameObject& parent, const std::string& name, Vec3 worldCentre, Vec3 size, Color c,
                  MeshRenderer::Primitive kind = MeshRenderer::Primitive::Box) {
    GameObject& o = parent.createChild(name);
    o.transform().setPosition(worldCentre);
    mesh(o, size, c, kind);
    return o;
}

}  // namespace

void decorateSurface(GameObject& o, const std::string& tag) {
    mesh(o, colliderSize(o), terrainColor(tag));
}

void decorateWall(GameObject& o, const std::string& tag) {
    mesh(o, colliderSize(o), terrainColor(tag));
}

void decorateStairs(GameObject& v, float length) {
    // Steps up over the first half and down over the second, drawn only.
    Vec3 c = v.transform().position();
    Vec3 size = colliderSize(v);
    float base = c.y - size.y / 2 + 0.2f;
    float z0 = c.z - length / 2;
    int steps = std::max(2, static_cast<int>(length));
    float depth = length / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        int up = std::min(i + 1, steps - i);
        float h = 0.12f * static_cast<float>(up);
        piece(v, "Step", {0, base + h / 2, z0 + depth * (static_cast<float>(i) + 0.5f)}, {size.x, h, depth},
              terrainColor("Stair"));
    }
}

void decorateDrillPassage(GameObject& seg, float z0, float z1, float g) {
    // A rock block across the course with a bore through it; a balloon hangs in each lane.
    float len = z1 - z0, mid = (z0 + z1) / 2;
    const float half = CourseGeometry::kLaneHalfWidth;
    piece(seg, "RockRoof", {0, g + 4.5f, mid}, {2 * half + 2, 3, len}, terrainColor("Rock"));
    piece(seg, "RockLeft", {-half - 1, g + 1.5f, mid}, {2, 3, len}, terrainColor("Rock"));
    piece(seg, "RockRight", {half + 1, g + 1.5f, mid}, {2, 3, len}, terrainColor("Rock"));
    const float lanes[4] = {CourseBuilder::kRivalLanes[0], CourseBuilder::kRivalLanes[1],
                            CourseBuilder::kPlayerLane, CourseBuilder::kRivalLanes[2]};
    for (float x : lanes) {
        GameObject& b = CourseBuilder::volume(seg, "Baloon", "Baloon", {x - 0.6f, g + 0.2f, mid - 0.6f},
                                              {x + 0.6f, g + 1.4f, mid + 0.6f}, true);
        mesh(b, {1.2f, 1.2f, 1.2f}, {0.95f, 0.2f, 0.35f, 1}, MeshRenderer::Primitive::Sphere);
        GameObject& burst = b.createChild("Burst");
        burst.AddComponent<MeshRenderer>(MeshRenderer::ofModel("BalloonBurst", {1, 0.85f, 0.2f, 1}));
        burst.SetActive(false);
        b.AddComponent<vehicle::BaloonHit>().Baloon = &b;
    }
}

void decorateFinish(GameObject& line) {
    Vec3 c = line.transform().position();
    const float half = CourseGeometry::kLaneHalfWidth;
    float ground = c.y - colliderSize(line).y / 2 + 8;  // the line's volume reaches 8 below the ground
    piece(line, "PostLeft", {-half, ground + 3, c.z}, {0.4f, 6, 0.4f}, {1, 1, 1, 1});
    piece(line, "PostRight", {half, ground + 3, c.z}, {0.4f, 6, 0.4f}, {1, 1, 1, 1});
    piece(line, "Banner", {0, ground + 6, c.z}, {2 * half, 1, 0.2f}, {0.1f, 0.1f, 0.1f, 1});
    piece(line, "Line", {0, ground + 0.01f, c.z}, {2 * half, 0.02f, 1}, {1, 1, 1, 1});
}

}  // namespace content
