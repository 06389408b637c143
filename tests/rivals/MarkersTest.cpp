// The rival markers stay out of the player's way: on every level of the game, no marker the
// rivals need reaches into the player's lane, and the player's own probe never meets one.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "RivalCourse.h"
#include "content/CourseData.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

namespace rivals_test {
namespace {

void forEachObject(platform::GameObject& o, const std::function<void(platform::GameObject&)>& fn) {
    fn(o);
    for (int i = 0; i < o.childCount(); ++i) forEachObject(*o.child(i), fn);
}

class RivalMarkerPlacement : public ::testing::TestWithParam<int> {};

TEST_P(RivalMarkerPlacement, NoneReachesIntoThePlayersLane) {
    static const content::CourseLoad load = content::loadCourseFile(content::defaultCourseFile());
    ASSERT_TRUE(load.ok());
    platform::World world;
    platform::GameObject& holder = world.createObject("Course");
    content::BuiltCourse built = buildRivalCourse(world, *load.file.level(GetParam()), holder);

    int markers = 0;
    forEachObject(*built.root, [&](platform::GameObject& o) {
        if (o.name.rfind("Rival", 0) != 0) return;
        ++markers;
        for (auto* c : o.GetComponents<platform::Collider>()) {
            EXPECT_TRUE(c->isTrigger) << o.name;
            const platform::Bounds b = c->bounds();
            EXPECT_TRUE(b.max.x <= rivals::RivalMarkers::kPlayerBandMin ||
                        b.min.x >= rivals::RivalMarkers::kPlayerBandMax)
                << o.name << " spans x " << b.min.x << ".." << b.max.x;
        }
    });
    EXPECT_GT(markers, 0);

    // The player's forward probe, from its lane at body height above every ground it meets,
    // sees only the course's own objects.
    const float x = content::CourseBuilder::kPlayerLane;
    for (const content::PlacedSegment& p : built.layout.segments) {
        for (float z = p.z0 - 6; z < p.z1; z += 0.5f) {
            for (float y : {p.groundBefore + 0.5f, p.groundAfter + 0.5f, p.groundBefore + 3.5f}) {
                platform::RaycastHit hit{};
                if (!platform::Physics::Raycast({x, y, z}, {0, 0, 1}, hit, 5)) continue;
                EXPECT_NE(hit.gameObject->name.rfind("Rival", 0), 0u) << "at z " << z << " y " << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Game, RivalMarkerPlacement, ::testing::Range(0, content::kLevelCount));

}  // namespace
}  // namespace rivals_test
