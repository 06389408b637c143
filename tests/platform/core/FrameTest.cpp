// One frame's order, delayed calls and timed sequences.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "support/Recorder.h"

using namespace platform;
using testing_support::Journal;
using testing_support::Recorder;

namespace {

// Steps a World frame by frame and checks the order in which frame steps, delayed calls and
// sequences happen. Component hooks, delayed calls and sequences report through Probe, which
// writes to the journal it was built with, and HookLog adds the world-wide steps to that same
// journal. HookLog gets no journal of its own, so it goes through this pointer, which the
// fixture's constructor aims at the current test's journal before any frame runs. Most checks then
// compare the journal, or count one line in it, after a known amount of game time.
Journal* gJournal = nullptr;

// Its lines carry no label, so in a mixed journal "physics" is the world's step while
// "p.FixedUpdate" is a component's.
struct HookLog : WorldSystem {
    void onInput(World&) override { gJournal->push_back("input"); }
    void onPhysicsStep(World&, float) override { gJournal->push_back("physics"); }
    void onTweens(World&, float) override { gJournal->push_back("tweens"); }
    void onRender(World&) override { gJournal->push_back("render"); }
};

struct Probe : Recorder {
    using Recorder::Recorder;
    void Ping() { log("delayed"); }
    void Later() { log("later"); }
    // Each line marks one resume point: the first part runs up to NextFrame, the second up to the
    // timed wait. The 0.1 s wait outlasts the two 0.02 s frames of the order test, so the last
    // line does not show up there.
    Sequence Steps() {
        log("seq.begin");
        co_await NextFrame{};
        log("seq.resumed");
        co_await WaitForSeconds{0.1f};
        log("seq.after0.1");
    }
    // Logs only after the wait, so a missing "waited" means the sequence was stopped, refused or
    // is still waiting.
    Sequence Timed(float seconds) {
        co_await WaitForSeconds{seconds};
        log("waited");
    }
};

struct FrameTest : ::testing::Test {
    Journal journal;  // outlives the world, whose teardown still reports
    World world;
    FrameTest() { gJournal = &journal; }
    // With everyFrame false the journal keeps only one-off lines such as Awake, OnEnable and
    // Start, which lets a test compare it whole after many frames.
    Probe& make(const std::string& label, bool everyFrame) {
        auto& p = world.createObject(label).AddComponent<Probe>(&journal, label);
        p.recordEveryFrame = everyFrame;
        return p;
    }
};

TEST_F(FrameTest, OneFrameRunsItsStepsInOrder) {
    world.system<HookLog>();
    world.fixedFrameTime = 0.02f;  // exactly one physics step a frame
    Probe& p = make("p", true);
    struct Starter : Component {
        Probe* p;
        void Update() override {
            // Schedules once. Without this guard frame 2 would start a second sequence and add its
            // "seq.begin" to the lines being compared.
            if (Time::frameCount() != 1) return;
            p->StartCoroutine(p->Steps());
            p->Invoke(&Probe::Ping, 0, "Ping");
        }
    };
    // Schedule in frame 1's Update, so frame 2 shows where delayed calls and sequences run.
    world.createObject("s").AddComponent<Starter>().p = &p;
    world.runFrames(2);
    // Cuts the journal just after frame 1: the first "p.LateUpdate" is followed by that frame's
    // "render", so adding 2 skips both and lands on frame 2's first line.
    Journal frame2(
        journal.begin() + static_cast<long>(std::find(journal.begin(), journal.end(), "p.LateUpdate") -
                                            journal.begin() + 2),
        journal.end());
    // The delayed call comes before input, and the sequence resumes between Update and the tweens.
    // The "seq.begin" line is absent because that part already ran in frame 1.
    EXPECT_EQ(frame2, (Journal{"p.delayed", "input", "p.FixedUpdate", "physics", "p.Update", "p.seq.resumed",
                               "tweens", "p.LateUpdate", "render"}));
}

TEST_F(FrameTest, ZeroDelayRunsInTheNextFrameNotThisOne) {
    struct SelfScheduler : Component {
        Journal* journal;
        void Ping() { journal->push_back("ping"); }
        void Update() override {
            if (Time::frameCount() == 1) INVOKE_OWN(Ping, 0);
            journal->push_back("frame" + std::to_string(Time::frameCount()));
        }
    };
    world.createObject("a").AddComponent<SelfScheduler>().journal = &journal;
    world.runFrames(2);
    // The call made in frame 1's Update runs ahead of frame 2's Update, so "ping" sits between the
    // two frame lines.
    EXPECT_EQ(journal, (Journal{"frame1", "ping", "frame2"}));
}

TEST_F(FrameTest, DelayedCallsComeDueInGameTimeInDueOrderTiesByScheduling) {
    Probe& p = make("p", false);
    // Scheduled first but due last. Running by scheduling order would give later, delayed, later;
    // by due time it is delayed, later, later, with the two 0.25 s calls kept in the order they
    // were made.
    p.Invoke(&Probe::Later, 0.5f, "Later");
    p.Invoke(&Probe::Ping, 0.25f, "Ping");
    p.Invoke(&Probe::Later, 0.25f, "Later");
    // 14 frames of 1/60 s stop just short of the 0.25 s calls; the 0.3 s that follow reach about
    // 0.53 s and so pass the 0.5 s one too.
    world.runFrames(14);  // 0.233 s
    EXPECT_EQ(journal, (Journal{"p.Awake", "p.OnEnable", "p.Start"}));
    world.runFor(0.3);
    EXPECT_EQ(journal, (Journal{"p.Awake", "p.OnEnable", "p.Start", "p.delayed", "p.later", "p.later"}));
}

TEST_F(FrameTest, DelayedCallRunsWhileDisabledButNeverAfterDestroy) {
    Probe& a = make("a", false);
    Probe& b = make("b", false);
    a.Invoke(&Probe::Ping, 0.1f, "Ping");
    b.Invoke(&Probe::Ping, 0.1f, "Ping");
    a.setEnabled(false);
    a.gameObject().SetActive(false);
    world.destroy(b.gameObject());
    // Disabling wrote the last line: deactivating the already disabled component adds no second
    // OnDisable, and destroying b writes nothing until a frame ends.
    EXPECT_EQ(journal.back(), "a.OnDisable");
    journal.clear();
    world.runFor(0.5);
    // b's teardown comes at the end of the first frame, well before 0.1 s, so its own call is gone
    // by the time a's comes due.
    EXPECT_EQ(journal, (Journal{"b.OnDisable", "b.OnDestroy", "a.delayed"}));
}

TEST_F(FrameTest, TimeScaleZeroStopsDelayedCallsWaitsAndPhysics) {
    world.system<HookLog>();
    Probe& p = make("p", false);
    // Even a zero delay needs game time to move: at scale 0 this call stays pending through all 30
    // frames.
    p.Invoke(&Probe::Ping, 0, "Ping");
    p.StartCoroutine(p.Timed(0.05f));
    world.time().timeScale = 0;
    world.runFrames(30);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "physics"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "p.delayed"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "p.waited"), 0);
    EXPECT_EQ(world.time().time, 0.0);
    world.time().timeScale = 1;
    // Five frames are about 0.083 s of game time, enough for the 0.05 s wait.
    world.runFrames(5);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "p.delayed"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "p.waited"), 1);
}

TEST_F(FrameTest, PhysicsStepsAccumulateAndAreCappedAtEight) {
    world.system<HookLog>();
    // Clears the journal first, so each result counts the physics steps of that single call and
    // not a running total.
    auto steps = [&](float wallDelta) {
        journal.clear();
        world.step(wallDelta);
        return std::count(journal.begin(), journal.end(), "physics");
    };
    EXPECT_EQ(steps(0.01f), 0);
    EXPECT_EQ(steps(0.01f), 1);
    EXPECT_EQ(steps(0.05f), 2);  // 0.05 + 0.01 carried
    world.time().timeScale = 4;  // 0.1 s wall cap x 4 = 0.4 s of game time
    // The 0.4 s plus 0.01 s still carried would make 20 steps of 0.02 s; the cap lets 8 run.
    EXPECT_EQ(steps(1.0f), 8);
}

TEST_F(FrameTest, SequenceWaitsInGameTimeAndStopsOnDeactivateButNotOnDisable) {
    Probe& a = make("a", false);
    Probe& b = make("b", false);
    a.StartCoroutine(a.Timed(0.5f));
    b.StartCoroutine(b.Timed(0.5f));
    world.runFor(0.25);
    a.setEnabled(false);              // keeps going
    b.gameObject().SetActive(false);  // stops for good
    // Brings game time to about 0.45 s, still short of a's 0.5 s. The next 0.2 s passes it, which
    // shows a's wait went on while its component was disabled.
    world.runFor(0.2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.waited"), 0);
    b.gameObject().SetActive(true);
    world.runFor(0.2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.waited"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "b.waited"), 0) << "not resumed when shown again";
}

TEST_F(FrameTest, SequenceStopsWhenItsObjectIsDestroyed) {
    Probe& a = make("a", false);
    a.StartCoroutine(a.Timed(0.1f));
    // One frame leaves the 0.1 s wait unfinished, so the object is destroyed with its sequence
    // still suspended.
    world.runFrames(1);
    world.destroy(a.gameObject());
    world.runFor(0.5);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.waited"), 0);
}

TEST_F(FrameTest, SequenceCannotStartOnAnInactiveObject) {
    Probe& a = make("a", false);
    a.gameObject().SetActive(false);
    LogCapture log;
    // A zero wait would end within the three frames if the sequence had started, so the missing
    // line shows the refusal, which is reported as exactly one error.
    a.StartCoroutine(a.Timed(0));
    world.runFrames(3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.waited"), 0);
    EXPECT_EQ(log.errors().size(), 1u);
}

}  // namespace

namespace {

TEST_F(FrameTest, AnEarlierSequenceEndingWhileLaterOnesRunLeavesThemRunning) {
    Probe& a = make("a", false);
    a.StartCoroutine(a.Timed(0.05f));
    a.StartCoroutine(a.Timed(0.5f));
    a.StartCoroutine(a.Timed(1.0f));
    // Only the 0.05 s wait is over at 0.2 s. The second run brings the total to 1.2 s, past both
    // the 0.5 s and the 1.0 s waits.
    world.runFor(0.2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.waited"), 1);
    world.runFor(1.0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.waited"), 3);
}

}  // namespace

namespace {

TEST_F(FrameTest, FrameTimeReadsAsTheFixedStepInsidePhysicsSteps) {
    struct Reader : Component {
        std::vector<float> fixed, frame;
        void FixedUpdate() override { fixed.push_back(Time::deltaTime()); }
        void Update() override { frame.push_back(Time::deltaTime()); }
    };
    auto& r = world.createObject("r").AddComponent<Reader>();
    // 0.05 s holds two steps of 0.02 s with 0.01 s left over, hence two FixedUpdate readings and
    // one Update reading.
    world.step(0.05f);
    ASSERT_EQ(r.fixed.size(), 2u);
    EXPECT_FLOAT_EQ(r.fixed[0], 0.02f);
    EXPECT_FLOAT_EQ(r.frame.back(), 0.05f);
}

}  // namespace
