#include "content/CourseLayout.h"

#include <algorithm>

namespace content {

float segmentExtent(const Segment& s) {
    switch (s.terrain) {
        case Terrain::Climb:
            return 2.0f;  // the wall's depth
        case Terrain::HeliWall:
            return 1.0f;
        case Terrain::Drop:
            return 4.0f;  // the edge, the fall and the catch
        case Terrain::Finish:
            return 2.0f;
        case Terrain::GlideGap:
            return s.length + 10.0f;  // take-off, gap, stop and come-down zone
        case Terrain::Snow:
            return s.length + 2 * CourseGeometry::kSnowApron;
        default:
            return s.length;
    }
}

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
        switch (s.terrain) {
            case Terrain::Climb:
            case Terrain::HeliWall:
                ground += s.height;
                break;
            case Terrain::Drop:
                ground -= s.height;
                break;
            case Terrain::GlideGap:
                ground = CourseGeometry::kGlideLanding;
                break;
            default:
                break;
        }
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
