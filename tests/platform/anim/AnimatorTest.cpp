// The animation controller: flags, named states, flag transitions, and motions that run
// only while the controller is enabled and shown (the bonus needle stops when switched off).
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

using platform::Animator;
using platform::GameObject;

namespace {

constexpr float kFrame = 0.0625f;

struct NeedleScene : testing::Test {
    platform::World world;
    GameObject& needle = world.createObject("Neddle");
    Animator& animator = needle.AddComponent<Animator>();

    NeedleScene() {
        // Swings 40 degrees a second from the start of the state.
        animator.addState("Swing", [](GameObject& o, float t) {
            o.transform().setLocalEulerAngles({0, 0, 40 * t});
        });
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(kFrame);
    }
    float angle() const { return needle.transform().localEulerAngles().z; }
};

TEST_F(NeedleScene, FlagsReadBackAndDefaultToFalse) {
    EXPECT_FALSE(animator.GetBool("IsFall"));
    animator.SetBool("IsFall", true);
    animator.SetBool("isClimbing", false);
    animator.setEnabled(false);
    animator.SetBool("isRunning", true);  // flags are data; they can be set while switched off
    EXPECT_TRUE(animator.GetBool("IsFall"));
    EXPECT_FALSE(animator.GetBool("isClimbing"));
    EXPECT_TRUE(animator.GetBool("isRunning"));
}

TEST_F(NeedleScene, PlayingTheCurrentStateKeepsItsTimeAnotherStartsAtZero) {
    animator.Play("Run");
    frames(4);
    animator.Play("Run");
    EXPECT_EQ(animator.currentState(), "Run");
    EXPECT_FLOAT_EQ(animator.timeInState(), 0.25f);
    animator.Play("Idle");  // a state without a motion is still a state
    EXPECT_EQ(animator.currentState(), "Idle");
    EXPECT_FLOAT_EQ(animator.timeInState(), 0);
}

TEST_F(NeedleScene, MotionTurnsTheNeedleAndStopsWhenDisabled) {
    animator.Play("Swing");
    frames(8);
    EXPECT_NEAR(angle(), 20, 0.01f);
    animator.setEnabled(false);  // the reward is taken: the needle stays where it is
    frames(8);
    EXPECT_NEAR(angle(), 20, 0.01f);
    EXPECT_FLOAT_EQ(animator.timeInState(), 0.5f);
    animator.setEnabled(true);
    frames(4);
    EXPECT_NEAR(angle(), 30, 0.01f) << "time in the state passed only while enabled";
}

TEST_F(NeedleScene, HiddenObjectsDoNotAnimate) {
    animator.Play("Swing");
    needle.SetActive(false);
    frames(8);
    EXPECT_NEAR(angle(), 0, 0.01f);
}

TEST_F(NeedleScene, DefaultStateIsEnteredOnCreation) {
    GameObject& other = world.createObject("Other");
    Animator* a = nullptr;
    {
        platform::World::BuildScope scope(world);  // a scene builder sets fields before creation
        a = &other.AddComponent<Animator>();
        a->defaultState = "Idle";
        EXPECT_EQ(a->currentState(), "");
    }
    EXPECT_EQ(a->currentState(), "Idle");
    a->Play("Run");
    other.SetActive(false);
    other.SetActive(true);
    EXPECT_EQ(a->currentState(), "Run") << "creation happens once";
}

TEST_F(NeedleScene, FlagTransitionsMoveBetweenStates) {
    animator.addTransition("Run", "Fall", "IsFall", true);
    animator.addTransition("", "Run", "IsFall", false);
    animator.Play("Run");
    frames(1);
    EXPECT_EQ(animator.currentState(), "Run");
    animator.SetBool("IsFall", true);
    frames(1);
    EXPECT_EQ(animator.currentState(), "Fall");
    EXPECT_FLOAT_EQ(animator.timeInState(), kFrame);
    animator.SetBool("IsFall", false);
    frames(1);
    EXPECT_EQ(animator.currentState(), "Run");
}

}  // namespace
