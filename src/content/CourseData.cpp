/*
 * Turns course text into a CourseFile and gathers what is wrong with it as text lines instead of
 * stopping at the first problem. Loading a path hands the file's text to parseCourses, which
 * checks each level and segment on its own terms: kinds, number ranges, keys and the closing
 * finish. Whether the game can use the result is a separate question, answered by gameFaults on an
 * already parsed file. A CourseFile can therefore be partly filled while faults exist, so callers
 * need to look at ok() before using it.
 */
#include "content/CourseData.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "content/CourseCheck.h"
#include "content/DataFile.h"
#include "content/TerrainCatalogue.h"
#include "platform/core/Printable.h"

namespace content {

// The names of the terrain kinds, terrainName and terrainFromName live in the terrain
// catalogue (TerrainCatalogue.cpp).

const LevelCourse* CourseFile::level(int index) const {
    // A linear search, so it works whatever the order of the levels. The pointer refers into the
    // vector and lasts only until levels is changed or the CourseFile goes away.
    for (auto& l : levels)
        if (l.index == index) return &l;
    return nullptr;
}

// Faults in the outer structure return at once; a bad level or segment is reported and skipped
// with continue, so one pass lists the problems of the rest too.
CourseLoad parseCourses(const std::string& text, const std::string& rawOrigin) {
    CourseLoad out;
    const std::string origin = platform::printable(rawOrigin, 512);
    auto fault = [&](const std::string& where, const std::string& what) {
        out.faults.push_back(origin + ": " + where + what);
    };
    std::string parseFault;
    // The raw origin goes in because parseToml makes it printable itself. Its fault line already
    // starts with that name, so it is stored as it is rather than through fault(), which would add
    // the name twice.
    std::optional<toml::table> parsed = parseToml(text, rawOrigin, parseFault);
    if (!parsed) {
        out.faults.push_back(parseFault);
        return out;
    }
    const toml::table& root = *parsed;
    const toml::array* levels = root["level"].as_array();
    if (!levels) {
        fault("", "no [[level]] tables");
        return out;
    }
    // Checked before the loop so that an oversized file costs no per-level work.
    if (levels->size() > static_cast<size_t>(kLevelCount)) {
        fault("", "more than " + std::to_string(kLevelCount) + " [[level]] tables");
        return out;
    }
    std::set<int> seen;
    for (size_t li = 0; li < levels->size(); ++li) {
        const toml::table* lt = levels->get(li)->as_table();
        // Until the index is known to be good, a level is named by its place in the file, counted
        // from 1; afterwards by its index.
        std::string where = "level #" + std::to_string(li + 1) + ": ";
        if (!lt) {
            fault(where, "not a table");
            continue;
        }
        auto index = (*lt)["index"].value<int64_t>();
        // The range is checked on the 64-bit value, so the casts to int below cannot wrap a huge
        // number into a valid index.
        if (!index || *index < 0 || *index >= kLevelCount) {
            fault(where, "index must be a whole number from 0 to " + std::to_string(kLevelCount - 1));
            continue;
        }
        where = "level " + std::to_string(*index) + ": ";
        // A repeated index is only reported: the level is still parsed and stored, so its own
        // faults show up as well.
        if (!seen.insert(static_cast<int>(*index)).second) fault(where, "index given twice");
        LevelCourse course;
        course.index = static_cast<int>(*index);
        const toml::array* segs = (*lt)["segments"].as_array();
        if (!segs || segs->empty()) {
            fault(where, "no segments");
            continue;
        }
        if (segs->size() > kMaxSegments) {
            fault(where, "more than " + std::to_string(kMaxSegments) + " segments");
            continue;
        }
        for (size_t si = 0; si < segs->size(); ++si) {
            std::string sw = where + "segment " + std::to_string(si + 1) + ": ";
            const toml::table* st = segs->get(si)->as_table();
            if (!st) {
                fault(sw, "not a table");
                continue;
            }
            auto name = (*st)["terrain"].value<std::string>();
            auto terrain = name ? terrainFromName(*name) : std::nullopt;
            if (!terrain) {
                fault(sw, name ? "unknown terrain " + platform::quoted(*name) : "no terrain");
                continue;
            }
            const TerrainKind& k = terrainKind(*terrain);
            Segment seg{*terrain, 0, 0};
            // A missing key gives nullopt without a fault, since only the terrain kind decides
            // whether it is needed. A value of the wrong type is reported here, and a kind that
            // needs it then adds its range fault too.
            auto number = [&](const char* key) -> std::optional<double> {
                auto node = (*st)[key];
                if (!node) return std::nullopt;
                if (auto d = node.value<double>()) return d;
                fault(sw, std::string(key) + " must be a number");
                return std::nullopt;
            };
            auto length = number("length");
            auto height = number("height");
            // The range is written as a negated "inside" test so that NaN, for which every
            // comparison is false, is refused as well.
            if (k.hasLength) {
                // A length too small for a float (1e-300) would become 0 or lose its precision.
                if (!length || !(*length > 0 && *length <= 1000) ||
                    !std::isnormal(static_cast<float>(*length)))
                    fault(sw, std::string(k.name) + " needs a length above 0 and at most 1000");
                else
                    seg.length = static_cast<float>(*length);
            } else if (length) {
                fault(sw, std::string(k.name) + " takes no length");
            }
            // Both ends are allowed: 1 and 20 pass, 0.5 and 20.5 do not. A refused height leaves
            // seg.height at 0.
            if (k.hasHeight) {
                if (!height || !(*height >= 1 && *height <= 20))
                    fault(sw, std::string(k.name) + " needs a height from 1 to 20");
                else
                    seg.height = static_cast<float>(*height);
            } else if (height) {
                fault(sw, std::string(k.name) + " takes no height");
            }
            // Catches misspelt keys, which would otherwise be ignored silently.
            for (auto& [key, value] : *st) {
                std::string_view kname = key.str();
                if (kname != "terrain" && kname != "length" && kname != "height")
                    fault(sw, "unknown key " + platform::quoted(kname));
            }
            // A segment with a bad size is still added, so the finish check below sees the
            // course's real order of kinds.
            course.segments.push_back(seg);
        }
        int finishes = static_cast<int>(std::count_if(course.segments.begin(), course.segments.end(),
                                                      [](auto& s) { return s.terrain == Terrain::Finish; }));
        // Both halves are needed: road, finish, road has one finish but does not end with it, and
        // finish, road, finish ends with one but has two. The empty test guards back() when every
        // segment was skipped.
        if (finishes != 1 || course.segments.empty() || course.segments.back().terrain != Terrain::Finish)
            fault(where, "the course must end with exactly one finish");
        out.file.levels.push_back(std::move(course));
    }
    // Levels may stand in any order in the text; sorting here keeps the order CourseFile promises.
    std::sort(out.file.levels.begin(), out.file.levels.end(),
              [](auto& a, auto& b) { return a.index < b.index; });
    return out;
}

// Works on the parsed levels alone and does not repeat parse faults. Missing levels are listed
// first, then each present course's faults in index order.
std::vector<std::string> gameFaults(const CourseFile& file, const std::string& rawOrigin) {
    std::vector<std::string> faults;
    const std::string origin = platform::printable(rawOrigin, 512);
    for (int i = 0; i < kLevelCount; ++i)
        if (!file.level(i)) faults.push_back(origin + ": level " + std::to_string(i) + ": no course");
    for (const LevelCourse& l : file.levels)
        for (std::string& f : courseFaults(l, origin)) faults.push_back(std::move(f));
    return faults;
}

CourseLoad loadCourseFile(const std::string& path) {
    return loadDataFile<CourseLoad>(
        path, [](const std::string& text, const std::string& origin) { return parseCourses(text, origin); });
}

std::string defaultCourseFile() {
    return shippedDataFile("levels.toml");
}

}  // namespace content
