#include "content/CourseCheck.h"

#include <algorithm>

#include "content/CourseLayout.h"
#include "content/TerrainCatalogue.h"
#include "content/TerrainMatrix.h"
#include "game/LevelButtons.h"
#include "platform/ui/NumberText.h"

namespace content {

using game::Form;

std::vector<Form> offeredForms(int level) {
    std::vector<Form> out;
    if (level < 0 || level >= kLevelCount) return out;
    for (game::ButtonField field : game::kLevelButtons[static_cast<size_t>(level)]) {
        if (!field) continue;
        for (const game::FormInfo& f : game::kForms)
            for (const game::FormButton& b : f.buttons)
                if (b.field == field && std::find(out.begin(), out.end(), f.form) == out.end())
                    out.push_back(f.form);
    }
    return out;
}

namespace {

std::string number(float v) {
    return platform::toText(v);
}

}  // namespace

std::vector<std::string> courseFaults(const LevelCourse& course, const std::string& origin) {
    std::vector<std::string> faults;
    const std::vector<Form> offered = offeredForms(course.index);
    const CourseLayout layout = layoutCourse(course);
    // The racer starts as the runner and may stay one for as long as the runner crosses
    // everything; after that only the offered forms are to hand.
    bool runnerStill = true;
    for (size_t n = 0; n < layout.segments.size(); ++n) {
        const PlacedSegment& p = layout.segments[n];
        const TerrainKind& kind = terrainKind(p.segment.terrain);
        auto fault = [&](const std::string& what) {
            faults.push_back(origin + ": level " + std::to_string(course.index) + ": segment " +
                             std::to_string(n + 1) + ": " + kind.name + " " + what);
        };
        // Sizes the kind's rules handle.
        const bool sized = kind.hasLength || kind.hasHeight;
        const float size = kind.hasLength ? p.segment.length : p.segment.height;
        if (sized && (size < kind.size.min || size > kind.size.max))
            fault(std::string(kind.hasLength ? "length " : "height ") + number(size) + " is outside " +
                  number(kind.size.min) + " to " + number(kind.size.max));
        // Some form to hand crosses it.
        const bool runnerCrosses = crossing(p.segment.terrain, Form::Character).crosses;
        bool crossed = runnerStill && runnerCrosses;
        for (Form f : offered) crossed |= crossing(p.segment.terrain, f).crosses;
        if (!crossed) fault("is crossed by none of the forms the level offers");
        runnerStill = runnerStill && runnerCrosses;
        // A glider is switched in on level road before the take-off, high enough above where
        // it comes down.
        if (p.segment.terrain == Terrain::GlideGap && p.groundBefore < kGlideMinGround)
            fault("starts below the height a glider can come down from");
        if (p.segment.terrain == Terrain::GlideGap) {
            const PlacedSegment* before = n > 0 ? &layout.segments[n - 1] : nullptr;
            const bool roadBefore = !before || (before->segment.terrain == Terrain::Road &&
                                                before->segment.length >= kGlideRunUp);
            if (!roadBefore)
                fault("needs at least " + number(kGlideRunUp) +
                      " of road before its take-off, where the glider is switched in");
        }
    }
    return faults;
}

}  // namespace content
