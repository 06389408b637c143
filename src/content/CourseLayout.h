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
    // How a glider comes down over a gap: its sensor (range kSensorRange, lowering it at
    // kGlideSink) meets a row of "GlideDown" walls, one always in range, from kGlideDownFirst
    // past the take-off while it glides on at kGlideSpeed; below kGlideDownFloor it has landed.
    static constexpr float kSensorRange = 5.0f;      // the flight sensors' probe length
    static constexpr float kGlideSink = 4.0f;        // the sensors' lift and sink speed
    static constexpr float kGlideSpeed = 8.0f;       // the glider's speed once sent across
    static constexpr float kGlideDownFloor = -5.0f;  // "GlideDown" lowers a glider down to here
    static constexpr float kGlideDownFirst = 6.0f;   // the first wall, past the take-off volume
    static constexpr float kGlideDownEvery = 4.0f;   // wall spacing, within the sensor's range
    static constexpr float kGlideTakeOff = 1.0f;     // the take-off's depth before the gap
    static constexpr float kGlideRunOn = 3.0f;       // landing road beyond the glider's "Stop"
    static constexpr float kGlideMinLanding = 9.0f;  // the shortest landing road
};

// The "GlideDown" walls over a glide gap of `length` taking off at z0 from ground g: the first
// (from which the glider comes down), and the last, which the sensor passes once the glider
// is down; a glider comes down at least kGlideDownPastEdge beyond the landing road's edge.
inline constexpr float kGlideDownPastEdge = 1.5f;
float glideFirstDownWall(float z0, float g, float length);
float glideLastDownWall(float z0, float g, float length);
// The landing road's length after a gap of `length` taking off from ground g.
float glideLanding(float length, float g);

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

// The extent along the course of a segment starting on ground at height groundBefore.
float segmentExtent(const Segment& s, float groundBefore = 0);
CourseLayout layoutCourse(const LevelCourse& course);

}  // namespace content
