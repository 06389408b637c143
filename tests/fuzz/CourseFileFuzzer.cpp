// Course files as a player could hand them to --levels-file or --validate-levels: the TOML
// reader, the course rules and the playability check, on any text; and every level that passes
// what the game checks is built into a world that then runs a frame.
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/CourseBuilder.h"
#include "content/CourseData.h"
#include "fuzz/FuzzChecks.h"
#include "platform/core/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::QuietLog quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    content::CourseLoad load = content::parseCourses(text, "levels.toml");
    fuzz::expectPrintable(load.faults, "course fault");
    fuzz::expect(load.file.levels.size() <= static_cast<size_t>(content::kLevelCount),
                 "too many levels kept");
    for (const content::LevelCourse& l : load.file.levels) {
        fuzz::expect(l.index >= 0 && l.index < content::kLevelCount, "level index out of range");
        fuzz::expect(l.segments.size() <= content::kMaxSegments, "too many segments kept");
    }
    // The playability check runs on what was read, as --validate-levels does.
    fuzz::expectPrintable(content::gameFaults(load.file, "levels.toml"), "course game fault");
    for (const content::LevelCourse& l : load.file.levels) {
        content::CourseFile one;
        one.levels.push_back(l);
        bool playable = true;
        for (const std::string& f : content::gameFaults(one, "levels.toml"))
            playable = playable && f.ends_with(": no course");  // the other levels, left out here
        if (!playable) continue;
        platform::World world;
        platform::GameObject& parent = world.createObject("Levels");
        content::BuiltCourse built = content::CourseBuilder::build(world, l, &parent);
        fuzz::expect(built.root != nullptr && built.marks.player != nullptr,
                     "a playable course built without its start");
        world.step(1.0f / 60);
    }
    return 0;
}
