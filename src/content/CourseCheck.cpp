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
    // Only the runner comes down a drop: without one on offer, the vehicles ride on at the
    // highest ground they have been on.
    const bool runnerOffered = std::find(offered.begin(), offered.end(), Form::Character) != offered.end();
    float vehicleGround = 0;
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
        // Two of a kind in a row meet at a seam that its rules take for the end of it (a boat
        // leaving one water stops though the next begins): the course means one of their
        // joint length.
        if (n > 0 && kind.hasLength && p.segment.terrain != Terrain::Road &&
            layout.segments[n - 1].segment.terrain == p.segment.terrain)
            fault(std::string("follows another ") + kind.name + ": write them as one " + kind.name +
                  " of their joint length");
        // Some form to hand crosses it.
        const bool runnerCrosses = crossing(p.segment.terrain, Form::Character).crosses;
        bool crossed = runnerStill && runnerCrosses;
        for (Form f : offered) crossed |= crossing(p.segment.terrain, f).crosses;
        if (!crossed) fault("is crossed by none of the forms the level offers");
        runnerStill = runnerStill && runnerCrosses;
        // A boat rides the water only from its surface: one left above it cannot reach it (the
        // starting runner could come down, but no race is won staying a runner that long).
        if (p.segment.terrain == Terrain::Water && !runnerOffered && p.groundBefore < vehicleGround)
            fault(
                "lies below the ground before it, and without the runner on offer no boat comes down to it");
        // A glider brings the racer down to its landing.
        vehicleGround =
            p.segment.terrain == Terrain::GlideGap ? p.groundAfter : std::max(vehicleGround, p.groundAfter);
        // A glider is switched in on level road before the take-off, high enough above where
        // it comes down.
        if (p.segment.terrain == Terrain::GlideGap && p.groundBefore < kGlideMinGround)
            fault("starts below the height a glider can come down from");
        // Road right before it where the kind needs some (the start's run-up is road); not
        // said of a segment no form crosses anyway.
        if (kind.roadBefore > 0 && crossed) {
            const PlacedSegment* before = n > 0 ? &layout.segments[n - 1] : nullptr;
            const float road = !before                                    ? CourseGeometry::kRunUp
                               : before->segment.terrain == Terrain::Road ? before->segment.length
                                                                          : 0.0f;
            if (road < kind.roadBefore)
                fault("needs at least " + number(kind.roadBefore) +
                      (p.segment.terrain == Terrain::GlideGap
                           ? " of road before its take-off, where the glider is switched in"
                           : " of road before it, where the racers change form for it"));
        }
        // After a drop, the road to a kind whose rivals' marker stands well in front of it.
        if (kind.roadAfterDrop > 0 && n >= 2 && crossed) {
            const PlacedSegment& road = layout.segments[n - 1];
            if (road.segment.terrain == Terrain::Road &&
                layout.segments[n - 2].segment.terrain == Terrain::Drop &&
                road.segment.length < kind.roadAfterDrop)
                fault("needs at least " + number(kind.roadAfterDrop) +
                      " of road after the drop before it, where the rivals that fell are up again");
        }
        // And road right after it where the kind needs some.
        const PlacedSegment* after = n + 1 < layout.segments.size() ? &layout.segments[n + 1] : nullptr;
        if (kind.roadAfter > 0 && after && after->segment.terrain != Terrain::Finish &&
            !(after->segment.terrain == Terrain::Road && after->segment.length >= kind.roadAfter))
            fault("needs at least " + number(kind.roadAfter) +
                  " of road after it, where the racers that came down it get up");
    }
    return faults;
}

}  // namespace content
