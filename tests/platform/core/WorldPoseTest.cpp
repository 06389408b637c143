// Transforms keep their world pose until they or an ancestor change. After every kind of
// change, the world position, rotation and scale read back must be bit for bit what the
// parent chain gives when worked out afresh from the local values.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/World.h"

using namespace platform;

namespace {

struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

// The world pose from the local values alone, by the chain's own arithmetic.
Pose fromLocals(const Transform& t) {
    const Transform* p = t.parent();
    if (!p) return {t.localPosition(), t.localRotation(), t.localScale()};
    Pose up = fromLocals(*p);
    return {up.position + up.rotation * Vec3::scale(up.scale, t.localPosition()),
            up.rotation * t.localRotation(), Vec3::scale(up.scale, t.localScale())};
}

bool same(Vec3 a, Vec3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
bool same(Quat a, Quat b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// Root -> Mid -> Leaf, and Other (a second root) -> Side.
struct Chain {
    GameObject* root;
    GameObject* mid;
    GameObject* leaf;
    GameObject* other;
    GameObject* side;
};

struct Change {
    const char* name;
    std::function<void(Chain&)> apply;
};

const std::vector<Change> kChanges = {
    {"RootMoves",
     [](Chain& c) {
         c.root->transform().setLocalPosition({1, 2, 3});
     }},
    {"RootTurns",
     [](Chain& c) {
         c.root->transform().setLocalEulerAngles({10, 20, 30});
     }},
    {"RootScales",
     [](Chain& c) {
         c.root->transform().setLocalScale({2, 0.5f, 3});
     }},
    {"MidMovesInWorld",
     [](Chain& c) {
         c.mid->transform().setPosition({-4, 1, 7});
     }},
    {"MidTurnsInWorld",
     [](Chain& c) {
         c.mid->transform().setRotation(Quat::euler({0, 90, 45}));
     }},
    {"LeafTranslates",
     [](Chain& c) {
         c.leaf->transform().translate({0.25f, 0, -1});
     }},
    {"LeafCopiesSide", [](Chain& c) { c.leaf->transform().copyLocal(c.side->transform()); }},
    {"LeafMovesUnderSide", [](Chain& c) { c.leaf->setParent(c.side); }},
    {"OtherTurns",
     [](Chain& c) {
         c.other->transform().setLocalEulerAngles({0, 180, 5});
     }},
    {"MidMovesUnderLeaf'sNewParent", [](Chain& c) { c.mid->setParent(c.side, false); }},
    {"SideBecomesARoot", [](Chain& c) { c.side->setParent(nullptr); }},
    {"SideMoves",
     [](Chain& c) {
         c.side->transform().setLocalPosition({9, 9, 9});
     }},
};

// Which poses are read (and so kept) before each change: all of them, or some, so that kept
// and forgotten poses mix along the chains (a kept leaf keeps its ancestors' poses; a mid read
// again after a change above leaves the leaf's forgotten).
struct ReadFirst {
    const char* name;
    std::vector<int> which;  // indices into Root, Mid, Leaf, Other, Side
};
void PrintTo(const ReadFirst& r, std::ostream* os) {
    *os << r.name;
}

class WorldPoseTest : public ::testing::TestWithParam<ReadFirst> {};

INSTANTIATE_TEST_SUITE_P(Reads, WorldPoseTest,
                         ::testing::Values(ReadFirst{"All", {0, 1, 2, 3, 4}}, ReadFirst{"LeafOnly", {2}},
                                           ReadFirst{"MidThenSide", {1, 4}}, ReadFirst{"None", {}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_P(WorldPoseTest, EveryChangeReachesTheWorldPoseOfEverythingBelow) {
    World world;
    Chain c{};
    c.root = &world.createObject("Root");
    c.mid = &c.root->createChild("Mid");
    c.leaf = &c.mid->createChild("Leaf");
    c.other = &world.createObject("Other");
    c.side = &c.other->createChild("Side");
    c.mid->transform().setLocalPosition({0, 1, 0});
    c.leaf->transform().setLocalPosition({0, 0, 2});
    c.other->transform().setLocalPosition({5, 0, 0});
    c.side->transform().setLocalEulerAngles({0, 45, 0});
    std::vector<GameObject*> all = {c.root, c.mid, c.leaf, c.other, c.side};
    for (const Change& change : kChanges) {
        // Read some poses first, so they are kept from before the change.
        for (int i : GetParam().which) (void)all[static_cast<size_t>(i)]->transform().position();
        change.apply(c);
        for (GameObject* o : all) {
            const Transform& t = o->transform();
            Pose want = fromLocals(t);
            EXPECT_TRUE(same(t.position(), want.position)) << change.name << ": " << o->name << " position";
            EXPECT_TRUE(same(t.rotation(), want.rotation)) << change.name << ": " << o->name << " rotation";
            EXPECT_TRUE(same(t.lossyScale(), want.scale)) << change.name << ": " << o->name << " scale";
            Vec3 p{1, -2, 3};
            Vec3 w = want.position + want.rotation * Vec3::scale(want.scale, p);
            EXPECT_TRUE(same(t.transformPoint(p), w)) << change.name << ": " << o->name << " transformPoint";
        }
    }
}

}  // namespace
