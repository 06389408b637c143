// The chase camera keeps the racer in sight: over the whole game autoplayed (levels 0 to 19),
// in every frame of every race from the start of the run to the finish, a line from the
// camera to the centre of the player's shown body is tested against the opaque solids the
// window draws; at least 98 % of the frames must see the body. The frames that do not are
// listed by level, time and what stood in the way, so a new piece of scenery that hides the
// racer is named.
#include <gtest/gtest.h>

#include "ShippedGameTest.h"

#include <cstdio>
#include <map>

#include "app/AutoplayRun.h"
#include "content/SightLine.h"
#include "game/CameraSmoothFollow.h"
#include "game/FormTable.h"
#include "game/GameManager.h"
#include "platform/store/PlayerPrefs.h"
#include "scenes/GamePlayScene.h"

namespace {

// Looks from the chase camera at the player's body after every frame's moves (the render
// pass, where the window would draw).
class SightMeter : public platform::WorldSystem {
  public:
    struct Level {
        int frames = 0;
        int hidden = 0;
        std::map<std::string, int> blockers;
    };
    std::map<int, Level> levels;

    void onRender(platform::World& world) override {
        game::GameManager* gm = game::GameManager::Instance.get();
        if (!gm || !gm->raceBegan() || gm->levelFinished()) return;
        platform::GameObject* racer = gm->MainPlayer.get();
        game::CameraSmoothFollow* cam = gm->PlayerCamera.get();
        if (!racer || !cam) return;
        Level& l = levels[platform::PlayerPrefs::GetInt("CLevel")];
        ++l.frames;
        content::SightBlocker b = content::SightLine::firstBlocker(world, cam->transform().position(),
                                                                   game::shownBodyPosition(*racer), racer);
        if (!b.object) return;
        ++l.hidden;
        ++l.blockers[content::SightLine::describe(b)];
    }
};

struct CameraSightTest : testing_app::ShippedGameTest {};

TEST_F(CameraSightTest, TheChaseCameraSeesThePlayersBodyInAtLeast98PercentOfRaceFrames) {
    platform::World world;
    scenes::GamePlayScene::registerWith(world, courses);
    SightMeter& meter = world.system<SightMeter>();
    app::AutoplayPlan plan;
    plan.firstLevel = 0;
    plan.lastLevel = 19;
    app::AutoplayResult result = app::runAutoplay(world, courses, plan);
    ASSERT_TRUE(result.completed) << result.failure;

    int frames = 0, hidden = 0;
    for (const auto& [level, l] : meter.levels) {
        frames += l.frames;
        hidden += l.hidden;
        std::string why;
        for (const auto& [what, n] : l.blockers) why += " " + what + " x" + std::to_string(n);
        std::printf("level %2d: %5d frames, %4d hidden%s\n", level, l.frames, l.hidden, why.c_str());
    }
    ASSERT_EQ(meter.levels.size(), 20u) << "every level's race is measured";
    const double seen = 1.0 - static_cast<double>(hidden) / frames;
    std::printf("the racer is in sight in %.2f %% of %d race frames\n", 100 * seen, frames);
    EXPECT_GE(seen, 0.98);
}

}  // namespace
