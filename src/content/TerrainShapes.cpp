#include "content/TerrainShapes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/CourseBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quat.h"
#include "platform/scene/MeshRenderer.h"

namespace content {

using platform::Color;
using platform::GameObject;
using platform::MeshRenderer;
using platform::Vec3;
using P = MeshRenderer::Primitive;

namespace {

constexpr float kHalf = CourseGeometry::kCourseHalfWidth;
// The racers' bodies keep inside x in [-9.6, 9.6]: side pieces stand beyond it.
constexpr float kSide = kHalf - 0.2f;
// The outer lanes' bodies reach 5.1 to either side: the drill passage's rock stands just
// beyond, where the chase camera's narrow view still shows it.
constexpr float kRockSide = 6.3f;

constexpr Color kRock{0.47f, 0.43f, 0.40f, 1};
constexpr Color kRockDark{0.30f, 0.28f, 0.27f, 1};
constexpr Color kGravel{0.40f, 0.36f, 0.33f, 1};
constexpr Color kYellow{0.98f, 0.80f, 0.10f, 1};
constexpr Color kBlack{0.10f, 0.10f, 0.11f, 1};
constexpr Color kWhite{0.97f, 0.97f, 0.97f, 1};
constexpr Color kWood{0.66f, 0.45f, 0.25f, 1};
constexpr Color kWoodDark{0.48f, 0.31f, 0.17f, 1};
constexpr Color kRiver{0.16f, 0.44f, 0.78f, 1};
constexpr Color kChasm{0.09f, 0.10f, 0.13f, 1};
constexpr Color kSnow{0.95f, 0.97f, 1.0f, 1};
constexpr Color kSnowBank{0.86f, 0.91f, 0.98f, 1};
constexpr Color kLadder{0.90f, 0.64f, 0.12f, 1};
constexpr Color kMetal{0.62f, 0.64f, 0.68f, 1};
constexpr Color kShade{0.20f, 0.21f, 0.23f, 1};
constexpr Color kHolds[4] = {
    {0.95f, 0.25f, 0.25f, 1}, {0.20f, 0.70f, 0.30f, 1}, {0.25f, 0.45f, 0.95f, 1}, {0.98f, 0.75f, 0.10f, 1}};
// How far before the climb wall's face its drawn foot lies (see shapeClimbWall).
constexpr float kClimbFoot = 1.2f;
constexpr float kLanes[4] = {CourseBuilder::kRivalLanes[0], CourseBuilder::kPlayerLane,
                             CourseBuilder::kRivalLanes[1], CourseBuilder::kRivalLanes[2]};

GameObject& piece(GameObject& parent, const char* name, Vec3 centre, Vec3 size, Color c, P kind = P::Box,
                  Vec3 euler = {}) {
    GameObject& o = parent.createChild(name);
    o.transform().setPosition(centre);
    if (euler != Vec3{}) o.transform().setRotation(platform::Quat::euler(euler));
    o.AddComponent<MeshRenderer>(kind, size, c);
    return o;
}

// A box between two corners.
GameObject& block(GameObject& parent, const char* name, Vec3 lo, Vec3 hi, Color c) {
    return piece(parent, name, (lo + hi) * 0.5f, hi - lo, c);
}

// A stable pseudo-random number in [0, 1) for the i-th piece of a kind.
float jitter(int i, float salt) {
    float v = std::sin(static_cast<float>(i) * 12.9898f + salt * 78.233f) * 43758.5453f;
    return v - std::floor(v);
}

// Yellow and black diagonal stripes along x from x0 to x1 on a face at z facing -z, between
// heights y0 and y1.
void warningBand(GameObject& seg, float x0, float x1, float y0, float y1, float z) {
    block(seg, "WarningBand", {x0, y0, z - 0.03f}, {x1, y1, z}, kYellow);
    const float h = y1 - y0, pitch = h * 1.2f;
    for (float x = x0 + pitch * 0.5f; x < x1 - pitch * 0.3f; x += pitch)
        piece(seg, "WarningStripe", {x, (y0 + y1) / 2, z - 0.045f}, {h * 0.38f, h * 0.98f, 0.02f}, kBlack,
              P::Box, {0, 0, 35});
}

// A post of alternating yellow and black bands standing on y from its foot.
void warningPost(GameObject& seg, float x, float y, float z, float height) {
    const int bands = 4;
    for (int i = 0; i < bands; ++i) {
        float b = height / bands;
        block(seg, "WarningPost", {x - 0.12f, y + b * static_cast<float>(i), z - 0.12f},
              {x + 0.12f, y + b * static_cast<float>(i + 1), z + 0.12f}, i % 2 ? kBlack : kYellow);
    }
}

// Warning posts along an edge across the course, between the lanes (clear of every racer's
// body), where the chase camera sees them.
void edgePosts(GameObject& seg, float y, float z, float height) {
    for (float x : {-6.0f, -3.0f, 0.0f, 3.0f, 6.0f}) warningPost(seg, x, y, z, height);
}

}  // namespace

void shapeStairs(GameObject& seg, const PlacedSegment& at) {
    // A low flight up to a landing and down again across the lanes: dark risers under pale
    // nosings make each step read, stringers and handrails either side make it a stair.
    const float g = at.groundBefore, z0 = at.z0, z1 = at.z1, length = z1 - z0;
    const int steps = std::max(2, static_cast<int>(length));
    const float depth = length / static_cast<float>(steps);
    const float rise = 0.07f;
    const int climbSteps = std::min(4, steps / 2);
    auto heightAt = [&](int i) {
        return rise * static_cast<float>(std::min({i + 1, steps - i, climbSteps}));
    };
    for (int i = 0; i < steps; ++i) {
        const float h = heightAt(i), za = z0 + depth * static_cast<float>(i);
        const bool up = i + 1 <= steps / 2;
        block(seg, "Step", {-kHalf, g, za}, {kHalf, g + h, za + depth},
              i % 2 ? Color{0.80f, 0.78f, 0.72f, 1} : Color{0.74f, 0.72f, 0.66f, 1});
        // The riser is the face towards the climb: dark; the nosing its pale top edge.
        const float zRiser = up ? za : za + depth;
        block(seg, "Riser", {-kHalf, g, zRiser - 0.04f}, {kHalf, g + h + 0.005f, zRiser + 0.04f}, kShade);
        block(seg, "Nosing", {-kHalf, g + h, zRiser - 0.12f}, {kHalf, g + h + 0.012f, zRiser + 0.12f},
              kWhite);
    }
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * (kHalf - 0.15f);
        block(seg, "Stringer", {x - 0.15f, g, z0}, {x + 0.15f, g + 0.5f, z1}, Color{0.55f, 0.53f, 0.50f, 1});
        for (float z = z0; z <= z1 + 0.01f; z += std::max(1.0f, length / 6))
            block(seg, "Baluster", {x - 0.05f, g + 0.5f, z - 0.05f}, {x + 0.05f, g + 1.3f, z + 0.05f},
                  kMetal);
        block(seg, "Handrail", {x - 0.09f, g + 1.3f, z0 - 0.1f}, {x + 0.09f, g + 1.42f, z1 + 0.1f}, kMetal);
    }
}

void shapeClimbWall(GameObject& seg, const PlacedSegment& at) {
    // The runner starts up the wall as soon as its probe meets the face 2 ahead, and rises 2
    // for every 1 it moves on: the drawn face leans back along that path (a steep slab from
    // kClimbFoot before the wall's face up to its top), so a climber is seen on the face, not
    // in front of it or inside it. A ladder runs up it in every lane, coloured holds between,
    // and a pale coping caps the top.
    const float g = at.groundBefore, h = at.segment.height, z0 = at.z0, top = g + h;
    const float zFoot = z0 - kClimbFoot, zTop = zFoot + h / 2;
    const Color wall{0.66f, 0.52f, 0.38f, 1};
    piece(seg, "ClimbFace", {0, g + h / 2, (zFoot + zTop) / 2}, {2 * kHalf, h, zTop - zFoot}, wall, P::Wedge);
    block(seg, "ClimbWall", {-kHalf, g - CourseBuilder::kSlab, std::min(zTop, at.z1) - 0.01f},
          {kHalf, top, at.z1}, wall);
    // Along the face: up the slope, and out of it.
    const float slope = std::atan2(0.5f, 1.0f) * platform::Mathf::Rad2Deg;  // from upright
    const Vec3 out = Vec3{0, 1, -2}.normalized();
    auto onFace = [&](float x, float y, float lift) { return Vec3{x, y, zFoot + (y - g) / 2} + out * lift; };
    const float length = std::sqrt(h * h + h * h / 4);
    for (float lane : kLanes) {
        for (float dx : {-0.42f, 0.42f})
            piece(seg, "LadderRail", onFace(lane + dx, g + h / 2, 0.08f), {0.1f, length, 0.1f}, kLadder,
                  P::Box, {slope, 0, 0});
        for (float y = g + 0.35f; y < top; y += 0.42f)
            piece(seg, "LadderRung", onFace(lane, y, 0.1f), {0.84f, 0.06f, 0.06f}, kLadder);
    }
    const int holds = static_cast<int>(h * 10);
    for (int i = 0; i < holds; ++i) {
        float x = -kHalf + 0.4f + jitter(i, 1) * (2 * kHalf - 0.8f);
        bool onLadder = false;
        for (float lane : kLanes) onLadder = onLadder || std::fabs(x - lane) < 0.7f;
        if (onLadder) continue;
        float y = g + 0.3f + jitter(i, 2) * (h - 0.5f);
        float d = 0.18f + 0.12f * jitter(i, 3);
        piece(seg, "Hold", onFace(x, y, d * 0.2f), {d, d, d}, kHolds[i % 4], P::Sphere);
    }
    block(seg, "Coping", {-kHalf - 0.1f, top - 0.02f, zTop - 0.15f}, {kHalf + 0.1f, top + 0.12f, zTop + 0.5f},
          Color{0.86f, 0.80f, 0.70f, 1});
}

void shapeHeliWall(GameObject& seg, const PlacedSegment& at) {
    // Warning bands along the top and the foot of the face, and a helipad sign (a yellow disc
    // with a white H) in every lane: only the helicopter goes over it.
    const float g = at.groundBefore, h = at.segment.height, z0 = at.z0, top = g + h;
    const float band = std::min(0.7f, h * 0.16f);
    warningBand(seg, -kHalf, kHalf, top - band - 0.1f, top - 0.1f, z0);
    warningBand(seg, -kHalf, kHalf, g + 0.05f, g + 0.05f + band, z0);
    const float d = std::min(2.4f, (h - 2 * band) * 0.8f), y = g + h * 0.5f, zs = z0 - 0.05f;
    for (float lane : kLanes) {
        piece(seg, "Helipad", {lane, y, zs}, {d, 0.04f, d}, kYellow, P::Cylinder, {90, 0, 0});
        const float s = d * 0.55f, w = s * 0.18f;
        block(seg, "HelipadH", {lane - s / 2, y - s / 2, zs - 0.05f},
              {lane - s / 2 + w, y + s / 2, zs - 0.02f}, kWhite);
        block(seg, "HelipadH", {lane + s / 2 - w, y - s / 2, zs - 0.05f},
              {lane + s / 2, y + s / 2, zs - 0.02f}, kWhite);
        block(seg, "HelipadH", {lane - s / 2, y - w / 2, zs - 0.05f}, {lane + s / 2, y + w / 2, zs - 0.02f},
              kWhite);
    }
    for (float side : {-1.0f, 1.0f})
        piece(seg, "Beacon", {side * (kHalf - 0.3f), top + 0.25f, z0 + 0.3f}, {0.4f, 0.4f, 0.4f},
              Color{1, 0.35f, 0.15f, 1}, P::Sphere);
}

void shapeGlideGap(GameObject& seg, const PlacedSegment& at, float landingZ) {
    // A striped take-off ramp at the edge, then a chasm: the near and far cliffs drop to a dark
    // floor far below, wider than the course so it reads as a gorge across the land.
    const float g = at.groundBefore, z0 = at.z0, edge = z0 + CourseGeometry::kGlideTakeOff;
    const float land = CourseGeometry::kGlideLanding, floorY = std::min(g, land) - 18;
    const float wide = 60;
    piece(seg, "TakeOffRamp", {0, g + 0.25f, (z0 + edge) / 2}, {2 * kHalf, 0.5f, edge - z0},
          Color{0.95f, 0.55f, 0.12f, 1}, P::Wedge);
    for (float x = -kHalf + 1; x < kHalf; x += 2)
        piece(seg, "RampChevron", {x, g + 0.26f, (z0 + edge) / 2 - 0.02f}, {0.5f, 0.02f, 1.05f}, kWhite,
              P::Box, {-26, 0, 0});
    block(seg, "RampLip", {-kHalf, g + 0.45f, edge - 0.08f}, {kHalf, g + 0.55f, edge}, kWhite);
    for (float side : {-1.0f, 1.0f}) warningPost(seg, side * (kHalf - 0.2f), g, edge - 0.3f, 1.6f);
    edgePosts(seg, g, edge - 0.3f, 0.9f);
    // The far side's rim, dark against the landing road, shows where the chasm ends.
    block(seg, "FarEdge", {-kHalf, land - 0.02f, landingZ}, {kHalf, land + 0.012f, landingZ + 1.2f},
          kRockDark);
    // The cliffs: the take-off ground and the landing ground end in rock faces.
    block(seg, "NearCliff", {-wide, floorY, edge - 0.8f}, {wide, g - CourseBuilder::kSlab + 0.01f, edge},
          kRock);
    block(seg, "NearRim", {-wide, g - CourseBuilder::kSlab, edge - 6}, {-kHalf, g, edge}, kRockDark);
    block(seg, "NearRim", {kHalf, g - CourseBuilder::kSlab, edge - 6}, {wide, g, edge}, kRockDark);
    block(seg, "FarCliff", {-wide, floorY, landingZ},
          {wide, land - CourseBuilder::kSlab + 0.01f, landingZ + 1.2f}, kRock);
    block(seg, "FarRim", {-wide, land - CourseBuilder::kSlab, landingZ}, {-kHalf, land, landingZ + 8},
          kRockDark);
    block(seg, "FarRim", {kHalf, land - CourseBuilder::kSlab, landingZ}, {wide, land, landingZ + 8},
          kRockDark);
    block(seg, "ChasmFloor", {-wide, floorY - 0.5f, edge}, {wide, floorY, landingZ}, kChasm);
    // Rock ledges down the cliff faces give the depth a scale.
    for (int i = 0; i < 6; ++i) {
        float x = -kHalf * 2 + jitter(i, 7) * kHalf * 4;
        float y = floorY + 2 + jitter(i, 8) * (g - floorY - 4);
        block(seg, "Ledge", {x - 1.5f, y - 0.4f, edge}, {x + 1.5f, y, edge + 0.6f}, kRockDark);
        float y2 = floorY + 2 + jitter(i, 9) * (land - floorY - 4);
        block(seg, "Ledge", {x - 1.5f, y2 - 0.4f, landingZ - 0.6f}, {x + 1.5f, y2, landingZ}, kRockDark);
    }
}

void shapeSnow(GameObject& seg, const PlacedSegment& at) {
    // A thin white layer on the ground (the snowmobile's skis sit on it) between banks of
    // snow beyond the lanes, with drifts heaped along them.
    const float g = at.groundBefore, a = CourseGeometry::kSnowApron;
    const float z0 = at.z0 + a, z1 = at.z1 - a;
    block(seg, "SnowLayer", {-kHalf, g - 0.02f, z0}, {kHalf, g + 0.015f, z1}, kSnow);
    for (float side : {-1.0f, 1.0f}) {
        block(seg, "SnowBank", {side > 0 ? kSide + 0.1f : -kHalf - 2.5f, g - 0.02f, z0},
              {side > 0 ? kHalf + 2.5f : -kSide - 0.1f, g + 0.7f, z1}, kSnowBank);
        int drifts = std::max(1, static_cast<int>((z1 - z0) / 3));
        for (int i = 0; i < drifts; ++i) {
            float z = z0 + (static_cast<float>(i) + 0.5f) * (z1 - z0) / static_cast<float>(drifts);
            float d = 1.4f + jitter(i, side) * 1.2f;
            piece(seg, "SnowDrift", {side * (kHalf + 0.8f), g + 0.6f, z}, {d, d, d}, kSnow, P::Sphere);
        }
    }
}

void shapeDrillPassage(GameObject& seg, const PlacedSegment& at) {
    // A rock cutting: rugged walls beyond the lanes and a tunnel mouth (a thin lintel of rock
    // between taller rock at the sides) over the entrance; open above, so the camera sees down
    // into it. The floor is gravel.
    const float g = at.groundBefore, z0 = at.z0, z1 = at.z1, len = z1 - z0;
    block(seg, "Gravel", {-kHalf, g - 0.02f, z0}, {kHalf, g + 0.012f, z1}, kGravel);
    const int crags = std::max(2, static_cast<int>(len / 2.5f));
    for (float side : {-1.0f, 1.0f})
        for (int i = 0; i < crags; ++i) {
            float za = z0 + len * static_cast<float>(i) / static_cast<float>(crags);
            float zb = z0 + len * static_cast<float>(i + 1) / static_cast<float>(crags);
            float h = 4.2f + 1.8f * jitter(i, side + 3);
            float reach = 3.0f + 1.5f * jitter(i, side + 5);
            float x = side * (kRockSide + reach / 2);
            piece(seg, "Crag", {x, g + h / 2, (za + zb) / 2}, {reach, h, zb - za + 0.6f},
                  i % 2 ? kRock : Color{0.52f, 0.47f, 0.43f, 1}, P::Box,
                  {0, (jitter(i, side) - 0.5f) * 16, 0});
        }
    // The mouth: rock shoulders rising either side and a lintel across.
    for (float side : {-1.0f, 1.0f})
        block(seg, "MouthShoulder", {side > 0 ? kRockSide : -kRockSide - 5, g, z0 - 0.8f},
              {side > 0 ? kRockSide + 5 : -kRockSide, g + 7.5f, z0 + 0.6f}, kRockDark);
    block(seg, "MouthLintel", {-kRockSide, g + 4.8f, z0 - 0.4f}, {kRockSide, g + 5.4f, z0 + 0.2f}, kRockDark);
}

void shapeBridge(GameObject& seg, const PlacedSegment& at) {
    // Planks across with gaps between, posts and two rails along each side, beams beneath,
    // and a river under it all.
    const float g = at.groundBefore, z0 = at.z0, z1 = at.z1;
    const float plank = 0.5f, gap = 0.08f;
    int i = 0;
    for (float z = z0; z + gap < z1; z += plank + gap, ++i)
        block(seg, "Plank", {-kHalf + 0.05f, g - 0.03f, z + gap},
              {kHalf - 0.05f, g + 0.02f, std::min(z1, z + plank + gap)}, i % 3 == 1 ? kWoodDark : kWood);
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * (kHalf - 0.12f);
        for (float z = z0; z <= z1 + 0.01f; z += 2)
            block(seg, "Post", {x - 0.1f, g, z - 0.1f}, {x + 0.1f, g + 1.25f, z + 0.1f}, kWoodDark);
        for (float y : {0.6f, 1.15f})
            block(seg, "Rail", {x - 0.07f, g + y, z0}, {x + 0.07f, g + y + 0.12f, z1}, kWood);
        block(seg, "Beam", {x - 0.3f, g - 1.6f, z0}, {x + 0.3f, g - 0.9f, z1}, kWoodDark);
    }
    block(seg, "River", {-60, g - 3.2f, z0 + 0.6f}, {60, g - 2.6f, z1 - 0.6f}, kRiver);
}

void shapeDrop(GameObject& seg, const PlacedSegment& at) {
    // The upper road ends in a striped edge; the rock face below it, the raised ground's side
    // walls and the shadow the ledge throws on the lower road show how far down it goes.
    const float g = at.groundBefore, z0 = at.z0, low = g - at.segment.height;
    for (int i = 0; i < 10; ++i) {
        float xa = -kHalf + 2 * kHalf * static_cast<float>(i) / 10, xb = xa + 2 * kHalf / 10;
        block(seg, "Edge", {xa, g - 0.02f, z0 - 0.6f}, {xb, g + 0.012f, z0}, i % 2 ? kBlack : kYellow);
    }
    block(seg, "LedgeFace", {-kHalf, low, z0 - 0.3f}, {kHalf, g - 0.01f, z0}, kRock);
    block(seg, "LedgeShadow", {-kHalf, low - 0.02f, z0}, {kHalf, low + 0.012f, z0 + 1.5f}, kShade);
    for (float side : {-1.0f, 1.0f}) {
        block(seg, "LedgeSide", {side > 0 ? kHalf : -kHalf - 0.6f, low - 1, z0 - 8},
              {side > 0 ? kHalf + 0.6f : -kHalf, g, z0}, kRock);
        warningPost(seg, side * (kHalf - 0.2f), g, z0 - 0.4f, 1.2f);
    }
    edgePosts(seg, g, z0 - 0.3f, 0.8f);
}

}  // namespace content
