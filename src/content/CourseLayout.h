#pragma once
// Where each segment of a course lies: its z range and the ground height before and after it.
// Worked out from the course data alone, so the builder, the autopilot and the tests agree.
#include <vector>

#include "content/CourseData.h"
#include "game/CourseWidth.h"

namespace content {

// Course and probe geometry shared by the course builder and the racer assembly.
struct CourseGeometry {
    static constexpr float kCourseHalfWidth = game::kCourseHalfWidth;  // pieces span x in [-10, 10]
    static constexpr float kStartZ = 0.0f;                             // the "StartPoint" object
    static constexpr float kRunUp = 6.0f;                              // road before the first segment
    static constexpr float kRunOut = 40.0f;                            // road after the finish line
    static constexpr float kBodyCentre = 0.5f;                         // a body's origin above its base
    static constexpr float kMarkerDepth = 0.2f;                        // thickness of a marker wall
    static constexpr float kGlideLanding = kGlideLandingGround;        // ground after a glide gap
    static constexpr float kGlideRise = 3.0f;                          // height of the glide take-off volume
    static constexpr float kSnowApron =
        2.5f;  // neutral ground either side of snow (no road under a snowmobile)
};

struct PlacedSegment {
    Segment segment;
    float z0 = 0, z1 = 0;    // extent along the course
    float groundBefore = 0;  // ground height where it starts
    float groundAfter = 0;   // ground height where it ends
};

struct CourseLayout {
    std::vector<PlacedSegment> segments;
    float finishZ = 0;
    float endZ = 0;
    // The segment at or ahead of z (the first whose end lies beyond z), or nullptr.
    const PlacedSegment* at(float z) const;
    const PlacedSegment* next(const PlacedSegment* s) const;
};

// The fixed extent along the course of kinds that take no length.
float segmentExtent(const Segment& s);
CourseLayout layoutCourse(const LevelCourse& course);

}  // namespace content
