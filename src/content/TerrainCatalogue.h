#pragma once
// The terrain catalogue: one entry per terrain kind, holding everything the game knows of the
// kind. Its name in the course file and the numbers a segment of it takes; how far it runs
// along the course and what it does to the ground height (the layout); the builder of the
// surfaces, trigger volumes and marker walls the terrain rules react to; the pieces that are
// only seen (decoration); the rivals' markers; and its row of the terrain x form sheet (what
// the rules make of each form on it). A new kind is a Terrain value and one entry here (the
// compiler checks the catalogue is complete and in order) plus the rules that react to it.
#include <array>
#include <optional>
#include <span>

#include "content/CourseData.h"
#include "content/CourseLayout.h"
#include "content/TerrainMatrix.h"
#include "platform/core/GameObject.h"

namespace content {

inline constexpr int kTerrainCount = 11;

// What a kind does to the ground height where it ends.
enum class GroundChange {
    Level,           // the ground goes on at the same height
    UpByHeight,      // it ends `height` higher (a wall climbed or flown over)
    DownByHeight,    // it ends `height` lower (a drop)
    ToGlideLanding,  // it ends at the glide gap's landing ground
};

// A segment being built: its object (the segment's root), where it lies, and the two segments
// before and after it (nullptr past the ends).
struct SegmentSite {
    platform::GameObject& seg;
    const PlacedSegment& at;
    const PlacedSegment* before = nullptr;
    const PlacedSegment* after = nullptr;
    const PlacedSegment* twoBefore = nullptr;
    const PlacedSegment* twoAfter = nullptr;
    // The whole course, `at` being its segment `index`.
    std::span<const PlacedSegment> course = {};
    size_t index = 0;
    // The level offers the runner (without it the player's vehicles ride on over drops) and the
    // Drill.
    bool runnerOffered = true;
    bool drillOffered = true;
};

struct TerrainKind {
    Terrain terrain;
    const char* name;   // in the course file
    bool hasLength;     // a segment of it takes `length`
    bool hasHeight;     // a segment of it takes `height`
    float extraLength;  // its extent along the course: length (where it has one) + this
    // The length (or height, for kinds that take one) its rules are proven to handle; a course
    // with a value outside is rejected. Kinds that take neither have {0, 0}.
    struct Range {
        float min, max;
    } size;
    // The least road right before a segment of it: room for the form it needs to be switched
    // in ahead of it and for the rivals' markers that stand in front of it (RivalMarkers.h).
    // The course start's run-up counts as road.
    float roadBefore;
    // The least road right after it (before anything but the finish): room for what it
    // leaves the racers doing to end (a rival that fell down a drop gets up 2 s later).
    float roadAfter;
    // The least road between a drop and it, where its rivals' entry marker stands well in front
    // of it: a rival that fell senses nothing until it is up again, about 6 into that road.
    float roadAfterDrop;
    GroundChange ground;
    // A rival leaves it still falling or climbing as a runner, and settles on what follows.
    bool rivalSettling;
    // The rivals enter it on foot: its markers make a Car the runner this far from its start
    // (not where they cross it as they come: a drop on a level without the runner with only
    // road after it to the finish, a drill passage after a long road on a level without the
    // Drill).
    std::optional<float> rivalsOnFootAt;
    // A rival that comes to it as a Drill gets across by its markers as they are (a drill
    // passage before it, alone or with a road between, then leaves the rivals as Drills).
    bool rivalsTakeDrill;
    void (*build)(const SegmentSite&);                // what the rules react to, drawn in its colours
    void (*decorate)(const SegmentSite&);             // what is only seen; nullptr: nothing
    void (*rivalMarkers)(const SegmentSite&);         // nullptr: the rivals need none
    std::array<Crossing, game::kFormCount> crossing;  // by form, in child order
};

// The entry of a kind (the catalogue is indexed by Terrain).
const TerrainKind& terrainKind(Terrain t);
const std::array<TerrainKind, kTerrainCount>& terrainCatalogue();

}  // namespace content
