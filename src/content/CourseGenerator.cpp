#include "content/CourseGenerator.h"

#include <algorithm>
#include <cmath>

#include "content/CourseCheck.h"
#include "content/CourseLayout.h"
#include "content/TerrainCatalogue.h"
#include "content/TerrainMatrix.h"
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

// The kinds a level's course is made of: those whose fastest form (by the sheet) the level
// offers. On any other the rivals, who change into every form, would outrun the best player,
// so a course of them would be a race no one can win. (The starting runner does not count: a
// player who leaves it cannot have it back on a level that does not offer it.)
std::vector<Terrain> kindsFor(int level) {
    const std::vector<game::Form> forms = offeredForms(level);
    std::vector<Terrain> out;
    for (const TerrainKind& k : terrainCatalogue()) {
        if (k.terrain == Terrain::Finish) continue;
        float fastest = 0, offered = 0;
        for (const game::FormInfo& info : game::kForms) {
            const game::Form f = info.form;
            const Crossing& c = crossing(k.terrain, f);
            if (!c.crosses) continue;
            fastest = std::max(fastest, c.speed);
            if (std::find(forms.begin(), forms.end(), f) != forms.end()) offered = std::max(offered, c.speed);
        }
        if (offered >= fastest) out.push_back(k.terrain);
    }
    return out;
}

// A road, or one of the level's kinds (no second road after a road).
Segment drawSegment(platform::Random& random, const std::vector<Terrain>& kinds, bool road, bool afterRoad,
                    const CourseRecipe& recipe) {
    const TerrainKind* kind = &terrainKind(Terrain::Road);
    if (!road) {
        std::vector<Terrain> pick;
        for (Terrain t : kinds)
            if (!(afterRoad && t == Terrain::Road)) pick.push_back(t);
        kind = &terrainKind(pick[static_cast<size_t>(random.range(0, static_cast<int>(pick.size())))]);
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
    const std::vector<Terrain> kinds = kindsFor(level);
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
            const Segment s = drawSegment(random, kinds, road && t < kTries / 2, afterRoad, recipe);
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
