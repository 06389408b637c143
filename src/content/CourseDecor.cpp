/*
 * Gives course objects their look by adding mesh renderers to them or to new child objects.
 * Surfaces and walls take their size from the collider they already carry and their colour from a
 * table keyed by tag, while the finish is built from fixed proportions around the segment's
 * placement. The drill passage is the exception to pure looks: its balloons are volumes that also
 * carry a hit component.
 */
#include "content/CourseDecor.h"

#include <cassert>

#include "content/CourseBuilder.h"
#include "content/FinishLettering.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/MeshRenderer.h"
#include "vehicle/BaloonHit.h"

namespace content {

using platform::Color;
using platform::GameObject;
using platform::MeshRenderer;
using platform::Vec3;

namespace {

struct TagColor {
    const char* tag;
    Color color;
};

// The colour of each tag the course's pieces are drawn in.
constexpr TagColor kTagColors[] = {
    {.tag = "Road", .color = {0.36f, 0.37f, 0.40f, 1}},
    {.tag = "Water", .color = {0.16f, 0.45f, 0.85f, 0.85f}},
    {.tag = "Ground", .color = {0.45f, 0.62f, 0.30f, 1}},
    {.tag = "Snow", .color = {0.94f, 0.96f, 1.0f, 1}},
    {.tag = "Climb", .color = {0.66f, 0.52f, 0.38f, 1}},
    {.tag = "AIHelicopter", .color = {0.72f, 0.25f, 0.20f, 1}},
    {.tag = "Glide", .color = {0.95f, 0.60f, 0.15f, 1}},
    {.tag = "Bridge", .color = {0.22f, 0.16f, 0.11f, 1}},  // seen between the planks
    {.tag = "Stair", .color = {0.80f, 0.78f, 0.72f, 1}},
    {.tag = "RaceFinish", .color = {1, 1, 1, 1}},
};

}  // namespace

// Compares the text of the tag, so case matters. An unknown tag stops a build with asserts on;
// with NDEBUG it is drawn in plain grey.
Color terrainColor(const std::string& tag) {
    for (const TagColor& t : kTagColors)
        if (tag == t.tag) return t.color;
    assert(false && "a course piece's tag has no colour in kTagColors");
    return {0.7f, 0.7f, 0.7f, 1};
}

namespace {

// An object without a box collider gets a unit cube. The size is read once, so the collider must
// have its final size before the object is decorated.
Vec3 colliderSize(const GameObject& o) {
    auto* box = o.GetComponent<platform::BoxCollider>();
    return box ? box->size : Vec3{1, 1, 1};
}

void mesh(GameObject& o, Vec3 size, Color c, MeshRenderer::Primitive kind = MeshRenderer::Primitive::Box) {
    o.AddComponent<MeshRenderer>(kind, size, c);
}

// The position is set in world space after the child is created, so callers can pass course
// coordinates whatever the parent's own position.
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

void decorateDrillPassage(GameObject& seg, float z0, float z1, float g) {
    // A balloon hangs in each lane of the passage (its rock: TerrainShapes).
    const float mid = (z0 + z1) / 2;
    const float lanes[4] = {CourseBuilder::kRivalLanes[0], CourseBuilder::kRivalLanes[1],
                            CourseBuilder::kPlayerLane, CourseBuilder::kRivalLanes[2]};
    for (float x : lanes) {
        // A cube 1.2 on a side around the lane's centre, floating 0.2 above the ground. For z0 =
        // 10 and z1 = 16 the middle is 13, so it spans z 12.4 to 13.6.
        GameObject& b = CourseBuilder::volume(seg, "Baloon", "Baloon", {x - 0.6f, g + 0.2f, mid - 0.6f},
                                              {x + 0.6f, g + 1.4f, mid + 0.6f}, true);
        // The sphere's size repeats the 1.2 of the volume above; change both together or the
        // balloon seen no longer matches the one hit.
        mesh(b, {1.2f, 1.2f, 1.2f}, {0.95f, 0.2f, 0.35f, 1}, MeshRenderer::Primitive::Sphere);
        // The burst is a child of the balloon and starts inactive, so it is not shown along with
        // the whole balloon.
        GameObject& burst = b.createChild("Burst");
        burst.AddComponent<MeshRenderer>(MeshRenderer::ofModel("BalloonBurst", {1, 0.85f, 0.2f, 1}));
        burst.SetActive(false);
        b.AddComponent<vehicle::BaloonHit>().Baloon = &b;
    }
}

void decorateFinish(GameObject& seg, const PlacedSegment& at) {
    // Posts, a banner and a white line across the finish volume's middle.
    const float half = CourseGeometry::kCourseHalfWidth;
    const float ground = at.groundBefore, z = (at.z0 + at.z1) / 2;
    // Pieces are placed by their centre: a post 6 high centred 3 above the ground stands exactly
    // on it. The banner, 1 high and centred at 6, spans 5.5 to 6.5 and so covers the post tops.
    piece(seg, "PostLeft", {-half, ground + 3, z}, {0.4f, 6, 0.4f}, {1, 1, 1, 1});
    piece(seg, "PostRight", {half, ground + 3, z}, {0.4f, 6, 0.4f}, {1, 1, 1, 1});
    piece(seg, "Banner", {0, ground + 6, z}, {2 * half, 1, 0.2f}, {0.1f, 0.1f, 0.1f, 1});
    // At 0.02 thick and centred 0.01 up, the line rests on the road with its top just above it, so
    // the two surfaces do not flicker through each other.
    piece(seg, "Line", {0, ground + 0.01f, z}, {2 * half, 0.02f, 1}, {1, 1, 1, 1});
    // The word on the road just before the line, its cells longer along the course so it
    // reads from the chase camera's low angle.
    constexpr platform::Vec2 kCell{0.45f, 0.75f};
    // Taking off the word's own depth makes it end 1.5 before the line's middle. The line is 1
    // deep, which leaves 1 unit of bare road between them.
    FinishLettering::paint(seg, "FINISH", ground, z - 1.5f - FinishLettering::depth(kCell), kCell);
}

}  // namespace content
