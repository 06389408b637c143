// The terrain catalogue: every kind is an entry in enum order, named as in the course file,
// laid out and built as its entry says.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/CourseBuilder.h"
#include "content/TerrainCatalogue.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/MeshRenderer.h"

using namespace content;

namespace {

struct KindCase {
    Terrain terrain;
    const char* name;
    Segment segment;
    float extent;                // along the course
    float groundAfter;           // from ground 0
    std::set<std::string> tags;  // of the segment's colliders, the rivals' markers included
    int shown;                   // pieces drawn (mesh renderers), the decoration included (the
                                 // shapes that tell the kinds apart carry no colliders: `tags`)
};

void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

class TerrainKindTest : public testing::TestWithParam<KindCase> {};

void collect(const platform::GameObject& o, std::set<std::string>& tags, int& shown) {
    if (o.GetComponent<platform::BoxCollider>()) tags.insert(o.tag);
    if (o.GetComponent<platform::MeshRenderer>()) ++shown;
    for (int i = 0; i < o.childCount(); ++i) collect(*o.child(i), tags, shown);
}

TEST_P(TerrainKindTest, IsNamedLaidOutAndBuiltAsItsEntrySays) {
    const KindCase& c = GetParam();
    EXPECT_STREQ(terrainName(c.terrain), c.name);
    EXPECT_EQ(terrainFromName(c.name), c.terrain);
    EXPECT_EQ(terrainKind(c.terrain).terrain, c.terrain);

    EXPECT_FLOAT_EQ(segmentExtent(c.segment), c.extent);
    CourseLayout layout = layoutCourse({0, {c.segment}});
    ASSERT_EQ(layout.segments.size(), 1u);
    EXPECT_FLOAT_EQ(layout.segments[0].groundAfter, c.groundAfter);

    platform::World world;
    platform::GameObject& parent = world.createObject("Levels");
    BuiltCourse built = CourseBuilder::build(world, {0, {c.segment}}, &parent);
    const platform::GameObject* seg = built.root->findChild(std::string(c.name) + "-1");
    ASSERT_NE(seg, nullptr);
    std::set<std::string> tags;
    int shown = 0;
    collect(*seg, tags, shown);
    EXPECT_EQ(tags, c.tags);
    EXPECT_EQ(shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, TerrainKindTest,
    testing::Values(
        KindCase{Terrain::Road, "road", {Terrain::Road, 20, 0}, 20, 0, {"AICar", "Road"}, 1},
        KindCase{Terrain::Water, "water", {Terrain::Water, 12, 0}, 12, 0, {"Water", "WaterNew"}, 1},
        KindCase{
            Terrain::Stairs, "stairs", {Terrain::Stairs, 6, 0}, 6, 0, {"AICharacter", "Road", "Stair"}, 37},
        KindCase{Terrain::Climb,
                 "climb",
                 {Terrain::Climb, 0, 3},
                 2,
                 3,
                 // The road is the ledge where the runner ends the climb of a wall this low.
                 {"AICar", "AlBike", "Climb", "ClimbFalse", "Road"},
                 59},
        KindCase{Terrain::Snow,
                 "snow",
                 {Terrain::Snow, 35, 0},
                 40,
                 0,
                 {"AICharacter", "AlBike", "Ground", "SnowMobile", "Stair", "Untagged"},
                 26},
        KindCase{Terrain::HeliWall,
                 "heli_wall",
                 {Terrain::HeliWall, 0, 4},
                 1,
                 4,
                 {"AICar", "AIHelicopter", "Forward"},
                 73},
        KindCase{Terrain::GlideGap,
                 "glide_gap",
                 {Terrain::GlideGap, 8, 0},
                 25.4f,  // take-off 1, gap 8, landing road past where the glider comes down
                 kGlideLandingGround,
                 {"AICar", "AICharacter", "Forward", "Glide", "GlideDown", "Rigid", "Road", "Stop"},
                 62},
        KindCase{Terrain::Drill,
                 "drill",
                 {Terrain::Drill, 10, 0},
                 10,
                 0,
                 {"AICharacter", "AIDrill", "Baloon", "Road", "Stair"},
                 21},
        KindCase{Terrain::Bridge, "bridge", {Terrain::Bridge, 8, 0}, 8, 0, {"AICharacter", "Bridge"}, 32},
        KindCase{Terrain::Drop,
                 "drop",
                 {Terrain::Drop, 0, 2},
                 4,
                 -2,
                 {"AICharacter", "Rigid", "RigidOff", "Road"},
                 43},
        // Posts, banner, line and road, and the 27 boxes of "FINISH" painted before the line.
        KindCase{Terrain::Finish, "finish", {Terrain::Finish, 0, 0}, 2, 0, {"RaceFinish", "Road"}, 32}),
    [](const testing::TestParamInfo<KindCase>& i) { return std::string(i.param.name); });

TEST(TerrainCatalogue, HoldsEveryKindOnceInEnumOrder) {
    const auto& all = terrainCatalogue();
    ASSERT_EQ(allTerrains().size(), all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(static_cast<size_t>(all[i].terrain), i);
        EXPECT_EQ(allTerrains()[i], all[i].terrain);
    }
    EXPECT_EQ(terrainFromName("lava"), std::nullopt);
    EXPECT_DEATH(terrainKind(static_cast<Terrain>(kTerrainCount)), "outside the catalogue");
}

}  // namespace
