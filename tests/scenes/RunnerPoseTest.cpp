// The runner as it is seen: on the real "GamePlay" scene, the runner bodies of the player and
// of the rivals show Idle at the start, Run down the course, Climb up the wall and Fall down
// the drop, as the rules set their flags. The window draws the limbs by this state.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/CourseData.h"
#include "content/PlayerAutopilot.h"
#include "game/FormTable.h"
#include "game/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/store/PlayerPrefs.h"
#include "scenes/GamePlayScene.h"
#include "support/FreshSave.h"

namespace {

using platform::GameObject;

// The states a runner body showed, in order, each once per stretch; "-" while another form
// was shown instead.
struct PoseTrail {
    std::vector<std::string> states;
    void see(const GameObject& runner) {
        const platform::Animator* anim = runner.GetComponent<platform::Animator>();
        std::string now = !runner.activeInHierarchy() ? "-" : anim ? anim->currentState() : "?";
        if (states.empty() || states.back() != now) states.push_back(now);
    }
};

// The trail without the stretches where the runner was hidden, each state once per stretch.
std::vector<std::string> shownOnly(const std::vector<std::string>& trail) {
    std::vector<std::string> out;
    for (const std::string& s : trail)
        if (s != "-" && (out.empty() || out.back() != s)) out.push_back(s);
    return out;
}

// True when `wanted` appears in `trail` in this order, one right after the other.
bool inOrder(const std::vector<std::string>& trail, const std::vector<std::string>& wanted) {
    for (size_t i = 0; i + wanted.size() <= trail.size(); ++i)
        if (std::equal(wanted.begin(), wanted.end(), trail.begin() + static_cast<long>(i))) return true;
    return false;
}

std::string joined(const std::vector<std::string>& v) {
    std::string out;
    for (const std::string& s : v) out += (out.empty() ? "" : " ") + s;
    return out;
}

class RunnerPoses : public ::testing::Test {
  protected:
    void SetUp() override {
        content::CourseLoad load = content::loadCourseFile(content::defaultCourseFile());
        ASSERT_TRUE(load.ok());
        courses = load.file;
    }
    testing_support::FreshSave save;
    content::CourseFile courses;
};

TEST_F(RunnerPoses, LevelZeroShowsEveryRunnerRunningClimbingAndFalling) {
    platform::PlayerPrefs::SetInt("CLevel", 0);
    platform::World world;
    scenes::GamePlayScene::registerWith(world, courses);
    GameObject& pilotObject = world.createObject("Autopilot");
    world.keepAlive(pilotObject);
    auto& pilot = pilotObject.AddComponent<content::PlayerAutopilot>();
    pilot.courses = &courses;
    world.loadScene(scenes::GamePlayScene::kName);
    world.runFrames(1);
    game::GameManager* gm = game::GameManager::Instance.get();
    ASSERT_NE(gm, nullptr);
    GameObject* racers[4] = {gm->MainPlayer.get(), gm->Shape1.get(), gm->Shape2.get(), gm->Shape3.get()};
    PoseTrail trails[4];
    for (int frame = 0; frame < 60 * 60 && !gm->levelFinished(); ++frame) {
        world.step(world.fixedFrameTime);
        for (int i = 0; i < 4; ++i) trails[i].see(*racers[i]->child(game::childIndex(game::Form::Character)));
    }
    ASSERT_TRUE(gm->levelFinished());

    // Level 0 is stairs, a drop, a wall to climb back up, a bridge and stairs between roads.
    // The autopilot's runner runs (the stairs and the bridge too), falls down the drop and
    // climbs the wall; between those it is a car now and then.
    EXPECT_EQ(shownOnly(trails[0].states),
              (std::vector<std::string>{"Idle", "Run", "Fall", "Run", "Climb", "Run"}))
        << joined(trails[0].states);
    // The rivals stand still a moment while each change of form is pending; each of them
    // reaches the wall as a car, climbs it as a runner and runs on.
    for (int i = 1; i < 4; ++i) {
        SCOPED_TRACE(racers[i]->name + ": " + joined(trails[i].states));
        ASSERT_GE(trails[i].states.size(), 2u);
        EXPECT_EQ(trails[i].states[0], "Idle");
        EXPECT_EQ(trails[i].states[1], "Run");
        EXPECT_TRUE(inOrder(shownOnly(trails[i].states), {"Climb", "Run"}));
    }
}

}  // namespace
