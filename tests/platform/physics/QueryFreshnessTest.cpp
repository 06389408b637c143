// Queries between physics steps see the movers where they are now. A racer (a kinematic body
// whose box sits on a child, "Hull") stands on the line x = 0; a probe looks down at it from
// above. Between two probes of one frame (no physics step between) the racer is moved by
// each way a transform can change, and each probe must find it where that way put it, as
// often as it is moved: the list of transforms moved since the last query is taken by every
// query and filled again by the next move.
#include <functional>
#include <ostream>

#include "PhysicsFixture.h"

namespace platform::test {
namespace {

struct Racer {
    GameObject* root;
    GameObject* hull;
    GameObject* dock;
};

struct QueryMove {
    const char* name;
    // Moves the racer so that its hull stands at z (starting from wherever it is).
    std::function<void(Racer&, float z)> move;
};

const QueryMove kQueryMoves[] = {
    {.name = "BodyMoves",
     .move =
         [](Racer& r, float z) {
             r.root->transform().setPosition({0, 0, z});
         }},
    {.name = "HullMoves",
     .move =
         [](Racer& r, float z) {
             r.hull->transform().setPosition({0, 0, z});
         }},
    {.name = "HullTurnsOnAnArm",
     .move =
         [](Racer& r, float z) {
             // The hull 1 ahead of the body's origin, the body turned so that it points back
             // or ahead: the hull lands at body ± 1.
             r.root->transform().setPosition({0, 0, z + 1});
             r.hull->transform().setLocalPosition({0, 0, 1});
             r.root->transform().setRotation(Quat::euler({0, 180, 0}));
         }},
    {.name = "ReparentedToAMovedDock",
     .move =
         [](Racer& r, float z) {
             r.root->setParent(r.dock, false);
             r.dock->transform().setPosition({0, 0, z});
         }},
    {.name = "MovedWhileHidden",
     .move =
         [](Racer& r, float z) {
             r.hull->SetActive(false);
             r.root->transform().setPosition({0, 0, z});
             r.hull->SetActive(true);
         }},
};

void PrintTo(const QueryMove& c, std::ostream* os) {
    *os << c.name;
}

class QueryFreshnessTest : public PhysicsTest, public ::testing::WithParamInterface<QueryMove> {
  protected:
    Racer build() {
        Racer r;
        r.root = &world.createObject("Racer");
        r.root->AddComponent<Rigidbody>().isKinematic = true;
        r.hull = &box("Hull", {}, {1, 1, 1}, false, "Hull", r.root).gameObject();
        r.dock = &world.createObject("Dock");
        return r;
    }
    // The z (to 0.01) of the hull as a probe sees it: probes down at each z from -30 to 30.
    float seenAt() {
        for (int z = -30; z <= 30; ++z) {
            RaycastHit hit{};
            if (Physics::Raycast({0, 10, static_cast<float>(z)}, Vec3::down(), hit, 20) &&
                hit.tag() == "Hull")
                return static_cast<float>(z);
        }
        return -1000;
    }
};

TEST_P(QueryFreshnessTest, EveryProbeOfAFrameSeesTheMoverWhereItIsNow) {
    Racer r = build();
    steps(60);  // settled: the racer has stood still for a long while
    ASSERT_EQ(seenAt(), 0);
    for (float z : {12.0f, -7.0f, 25.0f, 0.0f}) {
        GetParam().move(r, z);
        EXPECT_EQ(seenAt(), z) << "moved to " << z;
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, QueryFreshnessTest, ::testing::ValuesIn(kQueryMoves),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A collider made after the last step is a new one: queries see its moves at once too, and a
// mover's fields, edited and reported, are read by the next query.
TEST_F(QueryFreshnessTest, NewCollidersAndReportedEditsAreSeenByTheNextQuery) {
    Racer r = build();
    steps(3);
    BoxCollider& late = box("Late", {0, 0, 5}, {1, 1, 1}, false, "Late");
    late.gameObject().AddComponent<Rigidbody>().isKinematic = true;
    RaycastHit hit{};
    ASSERT_TRUE(Physics::Raycast({0, 10, 5}, Vec3::down(), hit, 20));
    EXPECT_EQ(hit.tag(), "Late");
    late.transform().setPosition({0, 0, 9});
    ASSERT_TRUE(Physics::Raycast({0, 10, 9}, Vec3::down(), hit, 20));
    EXPECT_EQ(hit.tag(), "Late");
    EXPECT_FALSE(Physics::Raycast({0, 10, 5}, Vec3::down(), hit, 20));

    BoxCollider& hull = *r.hull->GetComponent<BoxCollider>();
    hull.center = {0, 0, 17};
    hull.fieldsChanged();
    EXPECT_EQ(seenAt(), 17);
}

}  // namespace
}  // namespace platform::test
