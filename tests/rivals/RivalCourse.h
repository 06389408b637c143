/*
 * Building a course here runs in two steps: the course builder produces the object tree and its
 * layout, then a pass over that layout finds each segment's object by name and hangs markers on
 * it. Positions come from the layout, while the objects serve as parents. The glide volumes are
 * narrowed in the same pass, so a course that already has markers skips both changes.
 */
#pragma once
// Courses for the rival tests, built by content::CourseBuilder with the rival markers of each
// segment (rivals::RivalMarkers), and the helicopter-free "Stop" and "GlideDown" volumes kept
// to the player's lane: what the course builder does once the rival markers are part of it.
// When the builder already places them (objects named "Rival..."), nothing is added.
#include <string>

#include "content/CourseBuilder.h"
#include "content/CourseLayout.h"
#include "platform/physics/BoxCollider.h"
#include "rivals/RivalMarkers.h"

namespace rivals_test {

// Sets only x, leaving the box's height and depth alone. The band is in world x, so the object's
// own x is subtracted to get a local center: a band of 2 to 4 on a volume at x 1 gives center 2
// and size 2. A null volume is ignored, but one that is passed must carry a BoxCollider.
inline void keepToPlayerLane(platform::GameObject* volume) {
    if (!volume) return;
    auto* box = volume->GetComponent<platform::BoxCollider>();
    const float lo = rivals::RivalMarkers::kPlayerBandMin, hi = rivals::RivalMarkers::kPlayerBandMax;
    box->center.x = (lo + hi) / 2 - volume->transform().position().x;
    box->size.x = hi - lo;
}

inline void addRivalMarkers(platform::GameObject& root, const content::CourseLayout& layout) {
    using content::Terrain;
    using M = rivals::RivalMarkers;
    using G = content::CourseGeometry;
    int ordinal = 0;
    for (const content::PlacedSegment& p : layout.segments) {
        // The ordinal starts at 1 and advances for every segment, even one whose object is not
        // found or gets no markers, so the third segment always looks for the suffix "-3".
        platform::GameObject* seg = root.findChild(std::string(content::terrainName(p.segment.terrain)) +
                                                   "-" + std::to_string(++ordinal));
        if (!seg) continue;
        const float g = p.groundBefore, z0 = p.z0, z1 = p.z1, h = p.segment.height;
        switch (p.segment.terrain) {
            case Terrain::Road:
                M::road(*seg, z0, z1, g, false, {});
                break;
            case Terrain::Climb:
                M::climb(*seg, z0, g, h);
                break;
            case Terrain::Snow:
                M::snow(*seg, z0, z1, g, G::kSnowApron);
                break;
            case Terrain::HeliWall:
                M::heliWall(*seg, z0, g, h);
                break;
            case Terrain::GlideGap:
                M::glideGap(*seg, z0, z0 + 1 + p.segment.length, g, G::kGlideRise);
                keepToPlayerLane(seg->findChild("Stop"));
                keepToPlayerLane(seg->findChild("GlideDown"));
                break;
            case Terrain::Drill:
                M::drill(*seg, z0, z1, g, false);
                break;
            case Terrain::Bridge:
                M::bridge(*seg, z0, g, false);
                break;
            case Terrain::Drop:
                M::drop(*seg, z0, g, false);
                break;
            case Terrain::Water:
                M::water(*seg, z0, z1, g, 0);
                break;
            case Terrain::Stairs:
            case Terrain::Finish:
                break;
        }
    }
}

inline content::BuiltCourse buildRivalCourse(platform::World& world, const content::LevelCourse& course,
                                             platform::GameObject& parent) {
    content::BuiltCourse built = content::CourseBuilder::build(world, course, &parent);
    // Either name is enough to skip the pass, which prevents a second set of markers.
    if (!built.root->findDescendant("RivalAICar") && !built.root->findDescendant("RivalAICharacter"))
        addRivalMarkers(*built.root, built.layout);
    return built;
}

}  // namespace rivals_test
