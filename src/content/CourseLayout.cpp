#include "content/CourseLayout.h"

#include <algorithm>

#include "content/TerrainCatalogue.h"

namespace content {

float glideLastDownWall(float z0, float g) {
    using G = CourseGeometry;
    // The glider glides on at the take-off volume's top (its origin half a body above it) and
    // sinks from the moment its sensor has the first wall in range until it is below the floor.
    const float drop = g + G::kGlideRise + G::kBodyCentre - G::kGlideDownFloor;
    const float sensorDown =
        z0 + G::kGlideDownFirst - G::kSensorRange + G::kGlideSpeed * drop / G::kGlideSink;
    float wall = z0 + G::kGlideDownFirst;
    while (wall < sensorDown + 1.0f) wall += G::kGlideDownEvery;
    return wall;
}

float glideLanding(float length, float g) {
    using G = CourseGeometry;
    const float zStop = G::kGlideTakeOff + length;  // from z0 = 0
    const float needed = glideLastDownWall(0, g) + 2 * G::kMarkerDepth + G::kGlideRunOn - zStop;
    return std::max(G::kGlideMinLanding, needed);
}

float segmentExtent(const Segment& s, float groundBefore) {
    const TerrainKind& k = terrainKind(s.terrain);
    // A glide gap's landing road reaches beyond where the glider comes down, which depends on
    // how high it takes off.
    if (k.ground == GroundChange::ToGlideLanding)
        return CourseGeometry::kGlideTakeOff + s.length + glideLanding(s.length, groundBefore);
    return (k.hasLength ? s.length : 0.0f) + k.extraLength;
}

namespace {

float groundAfter(const Segment& s, float ground) {
    switch (terrainKind(s.terrain).ground) {
        case GroundChange::Level:
            return ground;
        case GroundChange::UpByHeight:
            return ground + s.height;
        case GroundChange::DownByHeight:
            return ground - s.height;
        case GroundChange::ToGlideLanding:
            return CourseGeometry::kGlideLanding;
    }
    return ground;
}

}  // namespace

CourseLayout layoutCourse(const LevelCourse& course) {
    CourseLayout out;
    float z = CourseGeometry::kStartZ + CourseGeometry::kRunUp;
    float ground = 0;
    for (const Segment& s : course.segments) {
        PlacedSegment p;
        p.segment = s;
        p.z0 = z;
        p.z1 = z + segmentExtent(s, ground);
        p.groundBefore = ground;
        ground = groundAfter(s, ground);
        p.groundAfter = ground;
        if (s.terrain == Terrain::Finish) out.finishZ = z;
        out.segments.push_back(p);
        z = p.z1;
    }
    out.endZ = z + CourseGeometry::kRunOut;
    return out;
}

const PlacedSegment* CourseLayout::at(float z) const {
    for (auto& s : segments)
        if (s.z1 > z) return &s;
    return nullptr;
}

const PlacedSegment* CourseLayout::next(const PlacedSegment* s) const {
    if (!s) return nullptr;
    size_t i = static_cast<size_t>(s - segments.data()) + 1;
    return i < segments.size() ? &segments[i] : nullptr;
}

}  // namespace content
