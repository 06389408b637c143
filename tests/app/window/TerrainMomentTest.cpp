// The moment `--after-terrain KIND` takes its screenshot: once the autoplayed racer has been on
// the first segment of that kind for a while and is some way along it, while it is still on
// it; never on a level without that kind.
#include <gtest/gtest.h>

#include <algorithm>
#include "app/window/TerrainMoment.h"

#include "content/CourseLayout.h"
#include "content/PlayerAutopilot.h"
#include "content/TerrainCatalogue.h"
#include "game/FormTable.h"
#include "game/GameManager.h"
#include "platform/store/PlayerPrefs.h"
#include "scenes/GamePlayScene.h"
#include "support/FreshSave.h"

namespace {

using content::Terrain;

// For a level of the shipped courses: its first kind other than road (the moment comes), or
// a kind it does not have (the moment never comes).
struct MomentCase {
    int level;
    bool present;
};

// GoogleTest picks this up by argument-dependent lookup, so it must stay in the namespace of
// MomentCase; failures then name the level and whether the kind is there instead of dumping raw
// bytes.
void PrintTo(const MomentCase& c, std::ostream* os) {
    *os << "level " << c.level << (c.present ? ", a kind it has" : ", a kind it lacks");
}

class TerrainMomentTest : public ::testing::TestWithParam<MomentCase> {
  protected:
    void SetUp() override {
        content::CourseLoad load = content::loadCourseFile(content::defaultCourseFile());
        ASSERT_TRUE(load.ok());
        courses = load.file;
    }
    testing_support::FreshSave save;
    content::CourseFile courses;
};

TEST_P(TerrainMomentTest, ComesOnceTheRacerIsWellOntoTheFirstSegmentOfItsKind) {
    const MomentCase& c = GetParam();
    platform::PlayerPrefs::SetInt("CLevel", c.level);
    platform::World world;
    scenes::GamePlayScene::registerWith(world, courses);
    // The autopilot is created before the scene loads and marked to be kept alive, so that it is
    // still in the world to drive the player once the level is up. It holds a pointer to the
    // fixture's courses, which outlive the local world.
    platform::GameObject& pilot = world.createObject("Autopilot");
    world.keepAlive(pilot);
    pilot.AddComponent<content::PlayerAutopilot>().courses = &courses;
    world.loadScene(scenes::GamePlayScene::kName);
    const content::CourseLayout layout = content::layoutCourse(*courses.level(c.level));
    // Road doubles as "nothing found yet": the loop below stops replacing the kind once it holds
    // something else, which leaves the first kind that is not road.
    Terrain kind = Terrain::Road;
    for (const auto& s : layout.segments)
        if (kind == Terrain::Road && s.segment.terrain != Terrain::Road) kind = s.segment.terrain;
    if (!c.present)
        for (Terrain t : content::allTerrains()) {
            // Each missing kind overwrites the one before, so the last missing one in the
            // catalogue is used.
            bool has = false;
            for (const auto& s : layout.segments) has = has || s.segment.terrain == t;
            if (!has) kind = t;
        }
    const content::PlacedSegment* seg = nullptr;
    for (const auto& s : layout.segments)
        if (!seg && s.segment.terrain == kind) seg = &s;
    // Checks the case table against the shipped courses: if a level gains or loses the kind, the
    // test stops here and not in a misleading timeout.
    ASSERT_EQ(seg != nullptr, c.present);
    app::window::TerrainMoment moment(courses, kind);
    double onSince = -1;
    bool came = false;
    // At most 60 * 90 = 5400 steps, or 90 simulated seconds. For a kind the level lacks, the loop
    // ends at the finish or at this cap with the moment still not come.
    for (int frame = 0; frame < 60 * 90 && !came; ++frame) {
        world.step(1.0f / 60);
        game::GameManager* gm = game::GameManager::Instance.get();
        if (gm && gm->levelFinished()) break;
        // The test keeps its own clock, started once on the first frame the racer is within the
        // lead-in before the segment. It is set before the moment is asked in the same frame, so
        // both count from the same time.
        if (seg && gm && gm->raceBegan() && onSince < 0 &&
            game::shownBodyPosition(*gm->MainPlayer).z >= seg->z0 - app::window::TerrainMoment::kLeadIn)
            onSince = world.time().time;
        came = moment(world);
    }
    ASSERT_EQ(came, c.present) << content::terrainName(kind);
    if (!came) return;
    game::GameManager* gm = game::GameManager::Instance.get();
    const float z = game::shownBodyPosition(*gm->MainPlayer).z;
    EXPECT_GE(z, seg->z0 - app::window::TerrainMoment::kLeadIn);
    EXPECT_LE(z, seg->z1);
    EXPECT_GE(world.time().time - onSince, app::window::TerrainMoment::kOnFor - 1e-6);
    // A kind with a length also asks for distance: a third of the segment at most, so 10 into one
    // 30 long, or kInto if that is less. The moment may then come later than kOnFor. Without a
    // length time alone decides, and the moment must come within one frame of it.
    if (content::terrainKind(kind).hasLength)
        EXPECT_GE(z, seg->z0 + std::min(app::window::TerrainMoment::kInto, seg->segment.length / 3));
    else
        EXPECT_NEAR(world.time().time - onSince, app::window::TerrainMoment::kOnFor, 1.0 / 60 + 1e-6);
    EXPECT_TRUE(moment(world)) << "the moment stays come until the next race";
}

INSTANTIATE_TEST_SUITE_P(Levels, TerrainMomentTest,
                         ::testing::Values(MomentCase{0, true}, MomentCase{1, true}, MomentCase{0, false}));

}  // namespace
