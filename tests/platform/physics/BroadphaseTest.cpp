// The z-cell broadphase against brute force, on a seeded random course, and how much of the
// course a query touches.
#include <cstring>
#include <limits>

#include "PhysicsFixture.h"
#include "platform/math/Random.h"

namespace platform::test {
namespace {

// Compares ray and box queries that go through the z cells with versions that test every box, and
// bounds how many cells and candidates a query may look at. buildCourse fills a lane from a seeded
// generator, and the compare helpers draw queries from the same generator, so the order of draws
// decides the whole run and a failure repeats. Distances are compared by their bytes, so even 0
// and -0 count as different.
bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class BroadphaseTest : public PhysicsTest {
  protected:
    // Kept so that a test can move and change the boxes after the course is built.
    std::vector<BoxCollider*> boxes;
    GameObject* course = nullptr;

    // A long lane of slabs, walls and thin markers, some turned, some hidden or disabled, a
    // few very long floors (the wide list) and boxes under moving parents.
    void buildCourse(Random& rng, int n) {
        course = &world.createObject("Course");
        for (int i = 0; i < n; ++i) {
            float z = rng.range(0.0f, 6000.0f);
            // The upper bound is excluded, so this gives 0 to 9. Kinds 0 to 6 each get one
            // peculiarity, and 7 to 9 stay plain boxes.
            int kind = rng.range(0, 10);
            Vec3 pos{rng.range(-9.0f, 9.0f), rng.range(-2.0f, 4.0f), z};
            Vec3 size{rng.range(0.2f, 18.0f), rng.range(0.1f, 5.0f), rng.range(0.05f, 12.0f)};
            if (kind == 0) size = {18, 4, 0.1f};                  // marker across the lane
            if (kind == 1) size.z = rng.range(1500.0f, 3000.0f);  // a floor for the wide list
            GameObject* parent = kind == 2 ? course : nullptr;
            BoxCollider& b = box("B" + std::to_string(i), pos, size, rng.range(0, 3) == 0, "T", parent);
            if (kind == 3) b.transform().setRotation(Quat::euler(0, rng.range(0.0f, 360.0f), 0));
            if (kind == 4)
                b.transform().setRotation(
                    Quat::euler(rng.range(0.0f, 360.0f), rng.range(0.0f, 360.0f), rng.range(0.0f, 360.0f)));
            if (kind == 5) b.transform().setRotation(Quat::euler(0, 90, 0));
            if (kind == 6) b.center = {0, 0, rng.range(-3.0f, 3.0f)};
            if (rng.range(0, 20) == 0) b.setEnabled(false);
            if (rng.range(0, 20) == 0) b.gameObject().SetActive(false);
            boxes.push_back(&b);
        }
        // Moving the parent after its children were placed shifts their world boxes without
        // touching their own transforms.
        course->transform().setPosition({0.5f, 0, 1});
        // Queries follow without a physics step in between, so the changed transforms have to be
        // taken over here.
        physics().syncTransforms();
    }

    Vec3 randomDirection(Random& rng) {
        switch (rng.range(0, 4)) {
            case 0:
                return Vec3::down();
            case 1:
                return Vec3::forward();
            case 2:
                return Vec3::back();
            default: {
                Vec3 d{rng.range(-1.0f, 1.0f), rng.range(-1.0f, 1.0f), rng.range(-1.0f, 1.0f)};
                // A vector this short is a poor direction, so it is replaced. Longer ones are
                // passed on without normalizing.
                return d.sqrLength() > 1e-3f ? d : Vec3::forward();
            }
        }
    }

    void compareRays(Random& rng, int queries) {
        int hits = 0;
        for (int q = 0; q < queries; ++q) {
            // The z range goes 20 units beyond both ends of the lane, so some rays start outside
            // the course.
            Vec3 o{rng.range(-10.0f, 10.0f), rng.range(-3.0f, 6.0f), rng.range(-20.0f, 6020.0f)};
            Vec3 d = randomDirection(rng);
            // One ray in eight has no length limit, which the walk over the cells must also bring
            // to an end.
            float length =
                rng.range(0, 8) == 0 ? std::numeric_limits<float>::infinity() : rng.range(0.0f, 80.0f);
            RaycastHit a, b;
            bool fa = physics().raycast(o, d, a, length);
            bool fb = physics().raycastBruteForce(o, d, b, length);
            ASSERT_EQ(fa, fb) << "query " << q;
            // Also compared after a miss, so both forms must leave the hit in the same state.
            ASSERT_EQ(a.collider, b.collider) << "query " << q;
            ASSERT_TRUE(sameBits(a.distance, b.distance))
                << "query " << q << ": " << a.distance << " vs " << b.distance;
            ASSERT_EQ(a.point, b.point);
            hits += fa;
        }
        // Two forms that miss everything would agree as well; of 4000 rays more than 1000 must hit
        // for the comparison to mean something.
        EXPECT_GT(hits, queries / 4) << "the course should be hit often";
    }

    void compareOverlaps(Random& rng, int queries) {
        for (int q = 0; q < queries; ++q) {
            Vec3 c{rng.range(-10.0f, 10.0f), rng.range(-3.0f, 6.0f), rng.range(-20.0f, 6020.0f)};
            // Half sizes start at 0, so flat and nearly pointlike query boxes occur too.
            Vec3 h{rng.range(0.0f, 3.0f), rng.range(0.0f, 3.0f), rng.range(0.0f, 8.0f)};
            Quat r = rng.range(0, 3) == 0 ? Quat::euler(0, rng.range(0.0f, 90.0f), 0) : Quat::identity();
            bool triggers = rng.range(0, 2) == 0;
            ASSERT_EQ(physics().overlapBox(c, h, r, triggers),
                      physics().overlapBoxBruteForce(c, h, r, triggers))
                << "query " << q;
        }
    }
};

TEST_F(BroadphaseTest, RandomQueriesMatchBruteForceToTheBit) {
    Random rng(20240611);
    buildCourse(rng, 3000);
    compareRays(rng, 4000);
    compareOverlaps(rng, 1000);

    // Move part of the course and change some fields; the next step refreshes the boxes.
    course->transform().setPosition({-0.5f, 0.25f, 40});
    for (int i = 0; i < 300; ++i) {
        // The same box can be drawn more than once, and its changes then add up.
        BoxCollider* b = boxes[static_cast<size_t>(rng.range(0, static_cast<int>(boxes.size())))];
        b->transform().translate({0, 0, rng.range(-50.0f, 50.0f)});
        if (i % 3 == 0) b->size.z *= 2;
        if (i % 7 == 0) b->isTrigger = !b->isTrigger;
    }
    steps(1);
    compareRays(rng, 2000);
    compareOverlaps(rng, 500);
}

TEST_F(BroadphaseTest, AQueryTouchesOnlyItsNeighbourhood) {
    // 5000 slabs and markers along 20 000 units of lane.
    for (int i = 0; i < 5000; ++i) {
        float z = 4.0f * static_cast<float>(i);
        // Each slab is 4 deep and centred at z + 2, so the slabs join without gaps and their tops
        // lie at y = 0. A marker stands on every fifth one, 20 units apart.
        box("Slab", {0, -0.5f, z + 2}, {18, 1, 4}, false, "Road");
        if (i % 5 == 0) box("Marker", {0, 1, z + 1}, {18, 4, 0.1f}, true, "Stair");
    }
    physics().syncTransforms();
    RaycastHit hit;
    // The marker at z = 10001 spans y from -1 to 3, so this ray starts inside it. The expected hit
    // is the road below, not the box around the origin.
    ASSERT_TRUE(physics().raycast({0, 1, 10001}, Vec3::down(), hit, 3));
    EXPECT_EQ(hit.tag(), "Road");
    EXPECT_LE(physics().lastQuery().candidates, 4);
    // The next marker begins at 10020.95, about 19.5 units ahead and well within the limit of 50.
    ASSERT_TRUE(physics().raycast({0, 1, 10001.5f}, Vec3::forward(), hit, 50));
    EXPECT_EQ(hit.tag(), "Stair");
    EXPECT_LE(physics().lastQuery().cells, 6);
    EXPECT_LE(physics().lastQuery().candidates, 12);
    // The ray ends at 10001.3, short of the marker's face at 10001.05, so even a close neighbour
    // is not hit.
    EXPECT_FALSE(physics().raycast({0, 3, 10001.5f}, Vec3::back(), hit, 0.2f));
    EXPECT_LE(physics().lastQuery().candidates, 6);
    // The query spans z from 12000 to 12001 and reaches 0.05 into the marker there. Its lower side
    // at y = 0 only touches the slabs, which are not reported.
    auto found = physics().overlapBox({0, 1, 12000.5f}, {0.5f, 1, 0.5f}, Quat::identity(), true);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->gameObject().tag, "Stair");
    EXPECT_LE(physics().lastQuery().candidates, 4);
}

TEST_F(BroadphaseTest, EqualDistancesGoToTheFirstRegisteredInEitherForm) {
    // Markers of different depths that all begin at z = 10, so they span different cells
    // but every one is met at the same distance. The deepest is registered first.
    for (int i = 0; i < 8; ++i) {
        // Depths halve from 16 down to 0.125. These values are exact in a float, so each front
        // face lies at exactly 10 and the distances are truly equal.
        float depth = 16.0f / static_cast<float>(1 << i);
        box("M" + std::to_string(i), {0, 0, 10 + depth / 2}, {18, 4, depth}, true);
    }
    RaycastHit a, b;
    ASSERT_TRUE(physics().raycast({0, 0, 0}, Vec3::forward(), a, 20));
    ASSERT_TRUE(physics().raycastBruteForce({0, 0, 0}, Vec3::forward(), b, 20));
    // M0 was registered first, so it wins the tie whatever order the cells offer the boxes in.
    EXPECT_EQ(a.gameObject->name, "M0");
    EXPECT_EQ(a.collider, b.collider);
}

}  // namespace
}  // namespace platform::test
