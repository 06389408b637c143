#include "content/CourseLayout.h"

#include <algorithm>

#include "content/TerrainCatalogue.h"

namespace content {

namespace {

// How far the glider glides on while its sensor brings it down from the take-off's top to the
// floor, from the moment the first "GlideDown" wall is in the sensor's range.
float glideDescent(float g) {
    using G = CourseGeometry;
    const float drop = g + G::kGlideRise + G::kBodyCentre - G::kGlideDownFloor;
    return G::kGlideSpeed * drop / G::kGlideSink;
}

}  // namespace

float glideFirstDownWall(float z0, float g, float length) {
    using G = CourseGeometry;
    // As early as the take-off allows; over a long gap late enough that the glider comes down
    // only once it is over the landing road (down earlier, the far side's "Stop" would slow it
    // to a crawl above the gap).
    const float landing = z0 + G::kGlideTakeOff + length;
    const float downOverRoad = landing + kGlideDownPastEdge + G::kSensorRange - glideDescent(g);
    return std::max(z0 + G::kGlideDownFirst, downOverRoad);
}

float glideLastDownWall(float z0, float g, float length) {
    using G = CourseGeometry;
    // The glider glides on at the take-off volume's top (its origin half a body above it) and
    // sinks from the moment its sensor has the first wall in range until it is below the floor.
    const float first = glideFirstDownWall(z0, g, length);
    const float sensorDown = first - G::kSensorRange + glideDescent(g);
    float wall = first;
    while (wall < sensorDown + 1.0f) wall += G::kGlideDownEvery;
    return wall;
}

float glideLanding(float length, float g) {
    using G = CourseGeometry;
    const float zStop = G::kGlideTakeOff + length;  // from z0 = 0
    const float needed = glideLastDownWall(0, g, length) + 2 * G::kMarkerDepth + G::kGlideRunOn - zStop;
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
