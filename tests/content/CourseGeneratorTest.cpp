// Seeded course files: catalogue terrains in other orders, with lengths and heights anywhere
// the course check allows.
#include <gtest/gtest.h>

#include <sstream>

#include "content/CourseGenerator.h"
#include "content/TerrainCatalogue.h"

namespace {

using content::CourseFile;
using content::LevelCourse;

std::string describe(const LevelCourse& c) {
    std::ostringstream out;
    for (const content::Segment& s : c.segments) {
        const content::TerrainKind& k = content::terrainKind(s.terrain);
        out << k.name;
        if (k.hasLength) out << " " << s.length;
        if (k.hasHeight) out << " h" << s.height;
        out << ", ";
    }
    return out.str();
}

// The generator's files are course files like any other: they pass the check, and their text
// reads back to the same courses.
TEST(CourseGeneratorTest, FilesPassTheCheckAndReadBackAsWritten) {
    for (uint64_t seed : {1u, 2u, 3u, 99u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const CourseFile file = content::generateCourseFile(seed);
        EXPECT_TRUE(content::gameFaults(file, "generated").empty());
        const content::CourseLoad back = content::parseCourses(content::courseFileText(file), "generated");
        ASSERT_TRUE(back.ok()) << back.faults.front();
        ASSERT_EQ(back.file.levels.size(), file.levels.size());
        for (size_t i = 0; i < file.levels.size(); ++i)
            EXPECT_EQ(describe(back.file.levels[i]), describe(file.levels[i]));
        EXPECT_EQ(describe(content::generateCourseFile(seed).levels[7]), describe(file.levels[7]))
            << "the same seed gives the same courses";
    }
    EXPECT_NE(describe(content::generateCourseFile(1).levels[7]),
              describe(content::generateCourseFile(2).levels[7]));
}

}  // namespace
