#include "content/CourseLayout.h"

#include <algorithm>

#include "content/TerrainCatalogue.h"

namespace content {

float segmentExtent(const Segment& s) {
    const TerrainKind& k = terrainKind(s.terrain);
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
        p.z1 = z + segmentExtent(s);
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
