#pragma once
// Courses as data: data/levels.toml holds one [[level]] per level index, each a list of
// terrain segments. This file reads and checks that data; CourseBuilder turns it into objects.
#include <optional>
#include <string>
#include <vector>

#include "game/LevelCount.h"

namespace content {

enum class Terrain { Road, Water, Stairs, Climb, Snow, HeliWall, GlideGap, Drill, Bridge, Drop, Finish };

const char* terrainName(Terrain t);
std::optional<Terrain> terrainFromName(const std::string& name);
const std::vector<Terrain>& allTerrains();

struct Segment {
    Terrain terrain = Terrain::Road;
    float length = 0;  // along the course, where the kind has one
    float height = 0;  // climb, helicopter wall and drop heights
};

struct LevelCourse {
    int index = 0;
    std::vector<Segment> segments;
};

struct CourseFile {
    std::vector<LevelCourse> levels;  // ordered by index
    const LevelCourse* level(int index) const;
};

struct CourseLoad {
    CourseFile file;
    std::vector<std::string> faults;  // one line per fault; empty when the file is good
    bool ok() const { return faults.empty(); }
};

// Faults that stop a file from being the game's course file: a level index without a course,
// a glide gap that starts too low for the glider to come down over it, and a course its
// level's forms cannot play (CourseCheck.h).
std::vector<std::string> gameFaults(const CourseFile& file, const std::string& origin);

// Parses TOML text; `origin` names the source in fault lines.
CourseLoad parseCourses(const std::string& text, const std::string& origin);
CourseLoad loadCourseFile(const std::string& path);
// The course file shipped with the game.
std::string defaultCourseFile();

// The course file holds one course per level of the game.
using game::kLevelCount;
// Far more than a course needs (the longest has eight): bounds the work a hostile file causes.
inline constexpr size_t kMaxSegments = 100;
// A glider comes down to just below y = -5, so a glide gap must start well above that.
inline constexpr float kGlideMinGround = -4.0f;
inline constexpr float kGlideLandingGround = -5.6f;

}  // namespace content
