// The course file: parsing, its faults one line each, the layout of the segments.
#include <gtest/gtest.h>

#include "content/CourseData.h"
#include "content/CourseLayout.h"

using namespace content;

namespace {

// Road carries a length and climb a height, while finish needs neither. The level is looked up by
// its index key and not by its place in the file: the only table here comes first, yet it is found
// as level 3.
TEST(CourseDataTest, ParsesSegmentsWithLengthsAndHeights) {
    CourseLoad load = parseCourses(R"(
[[level]]
index = 3
segments = [ { terrain = "road", length = 40 }, { terrain = "climb", height = 4 }, { terrain = "finish" } ]
)",
                                   "t.toml");
    ASSERT_TRUE(load.ok()) << load.faults.front();
    const LevelCourse* l = load.file.level(3);
    // level() returns a pointer, which is null for an index the file does not have, so it is
    // checked before being followed.
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->segments.size(), 3u);
    EXPECT_EQ(l->segments[0].terrain, Terrain::Road);
    EXPECT_FLOAT_EQ(l->segments[0].length, 40);
    EXPECT_EQ(l->segments[1].terrain, Terrain::Climb);
    EXPECT_FLOAT_EQ(l->segments[1].height, 4);
}

// Segments are counted from 1. A level whose index is out of range, such as 25, cannot be named by
// it, so its message gives the table's place in the file instead, as in level #1.
TEST(CourseDataTest, EachFaultIsOneLineNamingWhere) {
    struct Case {
        const char* text;
        const char* fault;
    } cases[] = {
        {R"([[level]]
index = 0
segments = [ { terrain = "lava", length = 3 }, { terrain = "finish" } ])",
         "t.toml: level 0: segment 1: unknown terrain 'lava'"},
        {R"([[level]]
index = 0
segments = [ { terrain = "road" }, { terrain = "finish" } ])",
         "t.toml: level 0: segment 1: road needs a length above 0 and at most 1000"},
        {R"([[level]]
index = 0
segments = [ { terrain = "climb", length = 2 }, { terrain = "finish" } ])",
         "t.toml: level 0: segment 1: climb needs a height from 1 to 20"},
        {R"([[level]]
index = 0
segments = [ { terrain = "road", length = 5 } ])",
         "t.toml: level 0: the course must end with exactly one finish"},
        {R"([[level]]
index = 25
segments = [ { terrain = "finish" } ])",
         "t.toml: level #1: index must be a whole number from 0 to 19"},
        {R"([[level]]
index = 0
segments = [ { terrain = "road", length = 5, speed = 3 }, { terrain = "finish" } ])",
         "t.toml: level 0: segment 1: unknown key 'speed'"},
        {"[[level]\n", "t.toml: line 1"},
        {"title = 'x'\n", "t.toml: no [[level]] tables"},
    };
    for (auto& c : cases) {
        CourseLoad load = parseCourses(c.text, "t.toml");
        ASSERT_FALSE(load.ok()) << c.text;
        bool named = false;
        for (const std::string& f : load.faults) named |= f.rfind(c.fault, 0) == 0;
        EXPECT_TRUE(named) << c.fault << "\n  got: " << load.faults.front();
    }
}

TEST(CourseDataTest, ShippedCourseFileHasTwentyGoodLevels) {
    CourseLoad load = loadCourseFile(defaultCourseFile());
    ASSERT_TRUE(load.ok()) << load.faults.front();
    // Parsing without faults is not enough for a playable file: the next test has a text that
    // parses well and still gets twenty faults here.
    EXPECT_TRUE(gameFaults(load.file, "levels.toml").empty());
    EXPECT_EQ(load.file.levels.size(), 20u);
}

// The drop takes the ground from 0 to -6, too low for the glide gap that follows. The 11 of road
// between them is the least that courseFaults accepts after a drop, so the low start is the one
// thing wrong with level 5.
TEST(CourseDataTest, GameFaultsNameMissingLevelsAndLowGlideGaps) {
    CourseLoad load = parseCourses(R"(
[[level]]
index = 5
segments = [ { terrain = "drop", height = 6 }, { terrain = "road", length = 11 },
             { terrain = "glide_gap", length = 10 }, { terrain = "finish" } ]
)",
                                   "t.toml");
    ASSERT_TRUE(load.ok());
    auto faults = gameFaults(load.file, "t.toml");
    ASSERT_EQ(faults.size(), 20u);  // nineteen missing levels and the glide gap
    EXPECT_EQ(faults[0], "t.toml: level 0: no course");
    // The fault of level 5 comes after those of all the missing levels, even the ones with a
    // higher index, so the list is not sorted by level.
    EXPECT_EQ(faults.back(),
              "t.toml: level 5: segment 3: glide_gap starts below the height a glider can come down from");
}

// Traced through the heights: the ground starts at 0, the climb of 4 raises it to 4, the road
// keeps it, and the drop of 3 leaves 1.
TEST(CourseLayoutTest, SegmentsFollowEachOtherAndCarryTheGroundHeight) {
    LevelCourse c{0,
                  {{Terrain::Road, 10, 0},
                   {Terrain::Climb, 0, 4},
                   {Terrain::Road, 5, 0},
                   {Terrain::Drop, 0, 3},
                   {Terrain::GlideGap, 8, 0},
                   {Terrain::Finish, 0, 0}}};
    CourseLayout l = layoutCourse(c);
    ASSERT_EQ(l.segments.size(), 6u);
    EXPECT_FLOAT_EQ(l.segments[0].z0, CourseGeometry::kRunUp);
    for (size_t i = 1; i < l.segments.size(); ++i) EXPECT_FLOAT_EQ(l.segments[i].z0, l.segments[i - 1].z1);
    EXPECT_FLOAT_EQ(l.segments[1].groundAfter, 4);
    EXPECT_FLOAT_EQ(l.segments[3].groundAfter, 1);
    // A glide gap does not add to the ground before it: the height after it is the fixed landing
    // height, whatever the 1 before it was.
    EXPECT_FLOAT_EQ(l.segments[4].groundAfter, CourseGeometry::kGlideLanding);
    EXPECT_FLOAT_EQ(l.finishZ, l.segments[5].z0);
    // at() returns the address of an element inside the layout's own list, so the pointer is good
    // only as long as that list lives unchanged.
    EXPECT_EQ(l.at(l.segments[2].z0 + 1), &l.segments[2]);
    // Beyond the end of the course there is no segment, and callers get null.
    EXPECT_EQ(l.at(l.endZ + 1), nullptr);
}

// However long the gap, the glider comes down over the landing road: not before it (the far
// side's "Stop" would slow it to a crawl above the gap), and before the landing road ends.
TEST(CourseLayoutTest, TheGliderComesDownOverTheLandingRoad) {
    for (float length : {4.0f, 14.0f, 25.0f, 40.0f})
        for (float ground : {0.0f, 6.0f}) {
            SCOPED_TRACE("a gap of " + std::to_string(length) + " from ground " + std::to_string(ground));
            // The far edge of the gap: with the take-off at 0, a gap of 14 puts it at
            // kGlideTakeOff + 14.
            const float landing = CourseGeometry::kGlideTakeOff + length;  // from a take-off at 0
            EXPECT_GE(glideFirstDownWall(0, ground, length), CourseGeometry::kGlideDownFirst);
            EXPECT_GE(glideLastDownWall(0, ground, length), landing + kGlideDownPastEdge);
            // The upper bound moves with the gap and the ground, because glideLanding sizes the
            // landing road from both.
            EXPECT_LE(glideLastDownWall(0, ground, length), landing + glideLanding(length, ground));
        }
}

}  // namespace
