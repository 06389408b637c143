// The terrain x form matrix: every form meets every terrain kind on a one-terrain course in the
// real "GamePlay" scene, with the real rules, and the outcome must be the design sheet's.
#include <gtest/gtest.h>

#include <memory>

#include "content/CourseLayout.h"
#include "content/TerrainMatrix.h"
#include "game/CourseController.h"
#include "game/GameManager.h"
#include "scenes/GamePlayScene.h"
#include "support/FreshSave.h"

using namespace content;
using game::Form;

namespace {

struct Outcome {
    bool crossed = false;  // the body reached the far end of the terrain
    float speed = 0;       // the racer's speed when it passed the middle of the terrain
    bool wentOn = false;   // and it went on past the end
};

Segment segmentOf(Terrain t) {
    switch (t) {
        case Terrain::Climb:
            return {t, 0, 4};
        case Terrain::HeliWall:
            return {t, 0, 4};
        case Terrain::Drop:
            return {t, 0, 3};
        case Terrain::Finish:
            return {t, 0, 0};
        default:
            return {t, 14, 0};
    }
}

class MatrixRun {
  public:
    MatrixRun(Terrain t) {
        LevelCourse course{0, {{Terrain::Road, 6, 0}, segmentOf(t)}};
        if (t != Terrain::Finish) {
            course.segments.push_back({Terrain::Road, 20, 0});
            course.segments.push_back({Terrain::Finish, 0, 0});
        }
        file_.levels.push_back(course);
        layout_ = layoutCourse(course);
        segment_ = layout_.segments[1];
        scenes::GamePlayScene::registerWith(world_, file_);
        world_.loadScene(scenes::GamePlayScene::kName);
    }

    // Runs the racer as the runner to where the form is switched in, switches, and follows it
    // over the terrain.
    Outcome run(Form form) {
        world_.runFrames(2);
        game::GameManager* gm = game::GameManager::Instance.get();
        gm->OnPressPlay();
        world_.runFor(2.6);
        EXPECT_TRUE(gm->raceBegan());
        platform::GameObject& racer = *gm->MainPlayer;
        // The course is read at the shown body (a car switched in stands 1 behind the runner).
        auto z = [&] { return game::shownBodyPosition(racer).z; };
        game::CourseController* pc = gm->playerController();
        bool switched = form == Form::Character;
        Outcome out;
        float halted = 0;
        for (int frame = 0; frame < 60 * 60; ++frame) {
            world_.step(world_.fixedFrameTime);
            bool stopped = !pc->enabled() || pc->moveSpeed == 0;
            halted = stopped ? halted + world_.fixedFrameTime : 0;
            if (!switched) {
                bool due = switchInFor(form, segment_.segment.terrain) == SwitchIn::Before
                               ? z() >= segment_.z0 - kSwitchAhead
                               : z() >= segment_.z0 + kOnTerrain || halted > 0.3f;
                if (due) {
                    gm->OnPressChangePlayer(game::formInfo(form).buttonName);
                    switched = true;
                }
                continue;
            }
            float mid = (segment_.z0 + segment_.z1) / 2;
            if (out.speed == 0 && z() >= mid) out.speed = pc->moveSpeed;
            if (z() >= segment_.z1 - 1.05f) out.crossed = true;
            if (z() >= segment_.z1 + 1) {
                out.wentOn = true;
                return out;
            }
            if (out.crossed && halted > 2) return out;
        }
        return out;
    }

  private:
    testing_support::FreshSave save_;  // outlives the world
    CourseFile file_;
    CourseLayout layout_;
    PlacedSegment segment_;
    platform::World world_;
};

// The parameter is a type of this file's own, so its printer (the terrain's name, not its
// bytes) is the only one: a PrintTo for Terrain itself would have to be seen by every file
// that prints a Terrain.
struct TerrainCase {
    Terrain terrain;
};

void PrintTo(const TerrainCase& c, std::ostream* os) {
    *os << terrainName(c.terrain);
}

std::vector<TerrainCase> terrainCases() {
    std::vector<TerrainCase> cases;
    for (Terrain t : allTerrains()) cases.push_back({t});
    return cases;
}

class TerrainMatrixTest : public ::testing::TestWithParam<TerrainCase> {};

TEST_P(TerrainMatrixTest, EveryFormMeetsTheTerrainAsTheDesignSheetSays) {
    Terrain t = GetParam().terrain;
    for (const game::FormInfo& f : game::kForms) {
        MatrixRun run(t);
        Outcome got = run.run(f.form);
        const Crossing& want = crossing(t, f.form);
        std::string pair = std::string(terrainName(t)) + " x " + f.name;
        EXPECT_EQ(got.crossed, want.crosses) << pair;
        EXPECT_EQ(got.wentOn, want.goesOn) << pair;
        if (want.crosses && got.crossed) {
            EXPECT_FLOAT_EQ(got.speed, want.speed) << pair;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllTerrains, TerrainMatrixTest, ::testing::ValuesIn(terrainCases()),
                         [](const auto& testInfo) {
                             return std::string(terrainName(testInfo.param.terrain));
                         });

}  // namespace
