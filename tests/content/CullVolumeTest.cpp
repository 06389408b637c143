// Each course segment carries a CullVolume, and the window skips a segment whole while the
// camera cannot see that box; so every piece a segment shows must lie inside it. Checked on
// every shipped course and on generated ones with the kinds' extreme sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/CourseBuilder.h"
#include "content/CourseData.h"
#include "content/CourseGenerator.h"
#include "platform/core/World.h"
#include "platform/scene/CullVolume.h"
#include "platform/scene/MeshRenderer.h"

using namespace content;
using platform::GameObject;
using platform::Vec3;

namespace {

// Every corner of every shown mesh under `o` lies inside `lo`..`hi` (world space); the first
// one that does not is named in `fault`.
void expectInside(const GameObject& o, Vec3 lo, Vec3 hi, std::string& fault) {
    for (const platform::MeshRenderer* r : o.GetComponents<platform::MeshRenderer>()) {
        const Vec3 h = r->halfExtents();
        for (int corner = 0; corner < 8 && fault.empty(); ++corner) {
            Vec3 local =
                r->center + Vec3{corner & 1 ? h.x : -h.x, corner & 2 ? h.y : -h.y, corner & 4 ? h.z : -h.z};
            Vec3 p = o.transform().transformPoint(local);
            if (p.x < lo.x || p.y < lo.y || p.z < lo.z || p.x > hi.x || p.y > hi.y || p.z > hi.z)
                fault = o.name + " reaches (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
                        std::to_string(p.z) + ")";
        }
    }
    for (int i = 0; i < o.childCount() && fault.empty(); ++i) expectInside(*o.child(i), lo, hi, fault);
}

void checkCourse(const LevelCourse& course, const std::string& origin) {
    platform::World world;
    GameObject& parent = world.createObject("Levels");
    BuiltCourse built = CourseBuilder::build(world, course, &parent);
    int segments = 0;
    for (int i = 0; i < built.root->childCount(); ++i) {
        const GameObject& seg = *built.root->child(i);
        const auto* cull = seg.GetComponent<platform::CullVolume>();
        if (!cull) continue;
        ++segments;
        // Segments sit at the origin unturned: the box's local space is the world's.
        ASSERT_EQ(seg.transform().position(), Vec3{});
        const Vec3 half = cull->size() * 0.5f;
        std::string fault;
        expectInside(seg, cull->center() - half, cull->center() + half, fault);
        EXPECT_EQ(fault, "") << origin << ": level " << course.index << ": " << seg.name;
    }
    // Every segment of the course has its box (the start's road and marks lie outside them).
    EXPECT_EQ(segments, static_cast<int>(built.layout.segments.size())) << origin;
    // And no box takes in far more than the course's scenery (which would show it everywhere).
    for (int i = 0; i < built.root->childCount(); ++i) {
        if (const auto* cull = built.root->child(i)->GetComponent<platform::CullVolume>()) {
            EXPECT_LT(cull->size().x, 200) << origin << ": " << built.root->child(i)->name;
        }
    }
}

TEST(CullVolumeTest, EveryShippedSegmentShowsNothingOutsideItsBox) {
    CourseLoad load = loadCourseFile(defaultCourseFile());
    ASSERT_TRUE(load.ok());
    for (const LevelCourse& course : load.file.levels) checkCourse(course, "shipped");
}

TEST(CullVolumeTest, GeneratedSegmentsOfEveryKindAndSizeShowNothingOutsideTheirBoxes) {
    struct Recipe {
        const char* name;
        CourseRecipe recipe;
    };
    const Recipe recipes[] = {
        {.name = "short pieces", .recipe = {.segments = 12, .roadBetween = 0, .maxLength = 8}},
        {.name = "long pieces", .recipe = {.segments = 12, .roadBetween = 0.5f, .maxLength = 500}},
    };
    for (const Recipe& r : recipes)
        for (uint64_t seed : {1u, 2u, 3u}) {
            CourseFile file = generateCourseFile(seed, r.recipe);
            for (const LevelCourse& course : file.levels)
                checkCourse(course, std::string(r.name) + " seed " + std::to_string(seed));
        }
}

}  // namespace
