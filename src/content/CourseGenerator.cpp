#include "content/CourseGenerator.h"

#include <algorithm>
#include <cmath>

#include "content/CourseCheck.h"
#include "content/CourseLayout.h"
#include "content/TerrainCatalogue.h"
#include "platform/math/Random.h"
#include "platform/ui/NumberText.h"

namespace content {

namespace {

// How often a drawn segment is tried again before a plain road takes its place.
constexpr int kTries = 24;
// The road put in where nothing drawn fits (every level offers a road form).
constexpr float kFallbackRoad = 10;

// A size in the kind's range, on a half-unit grid (courses are written by hand that way too).
float drawSize(platform::Random& random, const TerrainKind& kind, const CourseRecipe& recipe) {
    const float lo = kind.size.min;
    const float hi = kind.hasLength ? std::min(kind.size.max, recipe.maxLength) : kind.size.max;
    const float v = std::round(random.range(lo, std::max(lo, hi)) * 2.0f) / 2.0f;
    return std::clamp(v, kind.size.min, kind.size.max);
}

// A road, or a kind drawn from the catalogue: any but the finish (its last entry), and no
// second road after a road.
Segment drawSegment(platform::Random& random, bool road, bool afterRoad, const CourseRecipe& recipe) {
    const auto& catalogue = terrainCatalogue();
    static_assert(static_cast<int>(Terrain::Road) == 0 &&
                  static_cast<int>(Terrain::Finish) == kTerrainCount - 1);
    const TerrainKind* kind = &terrainKind(Terrain::Road);
    if (!road) {
        const int n = static_cast<int>(catalogue.size()) - 1;
        kind = &catalogue[static_cast<size_t>(random.range(afterRoad ? 1 : 0, n))];
    }
    Segment s{kind->terrain, 0, 0};
    const float size = drawSize(random, *kind, recipe);
    (kind->hasLength ? s.length : s.height) = size;
    return s;
}

// Whether the course so far, with `next` and the finish after it, passes the course check.
bool fits(LevelCourse course, const Segment& next) {
    course.segments.push_back(next);
    course.segments.push_back({Terrain::Finish, 0, 0});
    return courseFaults(course, "generated").empty();
}

}  // namespace

LevelCourse generateCourse(int level, uint64_t seed, const CourseRecipe& recipe) {
    platform::Random random(seed);
    LevelCourse course;
    course.index = level;
    auto length = [&] {
        LevelCourse c = course;
        c.segments.push_back({Terrain::Finish, 0, 0});
        return layoutCourse(c).finishZ;
    };
    while (static_cast<int>(course.segments.size()) < recipe.segments || length() < recipe.minLength) {
        const bool afterRoad = !course.segments.empty() && course.segments.back().terrain == Terrain::Road;
        const bool road = course.segments.empty() || (!afterRoad && random.value01() < recipe.roadBetween);
        Segment next{Terrain::Road, kFallbackRoad, 0};
        for (int t = 0; t < kTries; ++t) {
            const Segment s = drawSegment(random, road && t < kTries / 2, afterRoad, recipe);
            if (fits(course, s)) {
                next = s;
                break;
            }
        }
        course.segments.push_back(next);
    }
    course.segments.push_back({Terrain::Finish, 0, 0});
    return course;
}

CourseFile generateCourseFile(uint64_t seed, const CourseRecipe& recipe) {
    platform::Random seeds(seed);
    CourseFile file;
    for (int level = 0; level < kLevelCount; ++level) {
        const uint64_t own = (static_cast<uint64_t>(seeds.next()) << 32) | seeds.next();
        file.levels.push_back(generateCourse(level, own, recipe));
    }
    return file;
}

std::string courseFileText(const CourseFile& file) {
    std::string out = "# Generated courses: catalogue terrains in a seeded order, every course checked.\n";
    for (const LevelCourse& l : file.levels) {
        out += "\n[[level]]\nindex = " + std::to_string(l.index) + "\nsegments = [\n";
        for (const Segment& s : l.segments) {
            const TerrainKind& k = terrainKind(s.terrain);
            out += "  { terrain = \"" + std::string(k.name) + "\"";
            if (k.hasLength) out += ", length = " + platform::toText(s.length);
            if (k.hasHeight) out += ", height = " + platform::toText(s.height);
            out += " },\n";
        }
        out += "]\n";
    }
    return out;
}

}  // namespace content
