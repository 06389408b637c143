// The component lifecycle against the exact callback sequences.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "support/Recorder.h"

using namespace platform;
using testing_support::Journal;
using testing_support::Recorder;

namespace {

// Puts small object trees through building, showing, enabling, copying and destroying, then
// compares the exact callbacks or the resulting fields. Recorders write labelled lines into the
// fixture's journal, and their every-frame lines are switched off where only the one-off callbacks
// matter. Inside a BuildScope the creation callbacks are held back until the scope closes, so
// those tests put the build in its own block and check after it. Tests clear the journal once
// setup is over when only later callbacks count.
struct LifecycleTest : ::testing::Test {
    Journal journal;  // outlives the world, whose teardown still reports
    World world;
    // Returns the recorder so the caller can clear recordEveryFrame; left alone, it also logs
    // FixedUpdate, Update and LateUpdate.
    Recorder& addRecorder(GameObject& o, const std::string& label) {
        auto& r = o.AddComponent<Recorder>(&journal, label);
        return r;
    }
};

TEST_F(LifecycleTest, ActiveAtBuildGetsAwakeEnableThenStartBeforeFirstUpdate) {
    {
        World::BuildScope scope(world);
        GameObject& o = world.createObject("a");
        addRecorder(o, "a").recordEveryFrame = false;
        EXPECT_TRUE(journal.empty()) << "creation waits for the end of the build";
    }
    // Closing the scope ran Awake and OnEnable with no frame in between; Start waits for the first
    // frame, and the second adds nothing.
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"}));
    world.runFrames(2);
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.Start"}));
}

TEST_F(LifecycleTest, InactiveAtBuildIsCreatedWhenShown) {
    GameObject* child;
    {
        World::BuildScope scope(world);
        GameObject& parent = world.createObject("p");
        // The child itself stays active; the hidden parent alone is enough to hold back even its
        // Awake.
        parent.SetActive(false);
        child = &parent.createChild("c");
        addRecorder(*child, "c").recordEveryFrame = false;
    }
    world.runFrames(3);
    EXPECT_TRUE(journal.empty());
    child->parent()->SetActive(true);
    // Showing the parent creates the child at once, without waiting for a frame.
    EXPECT_EQ(journal, (Journal{"c.Awake", "c.OnEnable"}));
    world.runFrames(1);
    child->parent()->SetActive(false);
    child->parent()->SetActive(true);
    // Hiding and showing again repeats only OnDisable and OnEnable; Awake and Start happen once in
    // a component's life.
    EXPECT_EQ(journal, (Journal{"c.Awake", "c.OnEnable", "c.Start", "c.OnDisable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledAtBuildIsAwakenedButEnabledOnlyLater) {
    Recorder* r;
    {
        World::BuildScope scope(world);
        GameObject& o = world.createObject("a");
        r = &addRecorder(o, "a");
        // Disabled before the scope closes, so the component gets Awake but neither OnEnable nor
        // Start.
        r->setEnabled(false);
    }
    world.runFrames(2);
    EXPECT_EQ(journal, (Journal{"a.Awake"}));
    r->setEnabled(true);
    // Two frames of 1/60 s used up one 0.02 s step and left about 0.013 s; this frame brings that
    // to 0.03 s, enough for one more. Start still comes before that FixedUpdate.
    world.runFrames(1);  // this frame's game time completes a physics step
    EXPECT_EQ(journal,
              (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

// Destroys its target during its own Update.
struct Destroyer : Component {
    GameObject* target = nullptr;
    Journal* journal = nullptr;
    void Update() override {
        if (!target) return;
        world().destroy(*target);
        // A handle made after the destroy call already reads as none, though the object itself
        // stays in place until the end of the frame.
        Ref<GameObject> handle(target);
        journal->push_back(handle ? "still there" : "reads as none");
        // One shot: the object is gone after this frame, so the pointer must not be used in the
        // next Update.
        target = nullptr;
    }
};

TEST_F(LifecycleTest, DestroyedMidFrameReadsAsNoneAtOnceAndGoesAtEndOfFrame) {
    GameObject& victim = world.createObject("v");
    addRecorder(victim, "v").recordEveryFrame = false;
    GameObject& killer = world.createObject("k");
    auto& d = killer.AddComponent<Destroyer>();
    d.journal = &journal;
    world.runFrames(1);
    journal.clear();
    // Taken while the victim is alive, to show that handles made earlier turn to none as well.
    Ref<GameObject> handle(&victim);
    d.target = &victim;
    world.runFrames(1);
    EXPECT_EQ(journal, (Journal{"reads as none", "v.OnDisable", "v.OnDestroy"}));
    EXPECT_FALSE(handle);
    // Only the killer is left.
    EXPECT_EQ(world.objectCount(), 1u);
}

TEST_F(LifecycleTest, EveryFrameCallsOnlyWhileEnabledAndActive) {
    GameObject& o = world.createObject("a");
    auto& r = addRecorder(o, "a");
    world.runFrames(1);
    journal.clear();
    r.setEnabled(false);
    world.runFrames(2);
    // Swaps one reason for silence for another: first disabled on an active object, then enabled
    // on an inactive one. Neither deactivating while disabled nor enabling while inactive logs a
    // callback, so a single OnDisable remains.
    o.SetActive(false);
    r.setEnabled(true);
    world.runFrames(2);
    EXPECT_EQ(journal, (Journal{"a.OnDisable"}));
}

struct Counter : Component {
    int value = 0;
};
// One reference is set inside the copied subtree and one outside it, the two cases a copy must
// treat differently.
struct Pointer : Component {
    Ref<Counter> counter;
    Ref<GameObject> outside;
};

TEST_F(LifecycleTest, TemplateCopyRemapsInternalReferencesOnly) {
    GameObject& outside = world.createObject("outside");
    GameObject& tmpl = world.createObject("template");
    GameObject& inner = tmpl.createChild("inner");
    auto& counter = inner.AddComponent<Counter>();
    counter.value = 7;
    auto& p = tmpl.AddComponent<Pointer>();
    p.counter = &counter;
    p.outside = &outside;

    GameObject& copy = world.instantiate(tmpl);
    auto* cp = copy.GetComponent<Pointer>();
    ASSERT_NE(cp, nullptr);
    // The copy keeps the child order, so child 0 is the copy of "inner".
    Counter* copiedCounter = copy.child(0)->GetComponent<Counter>();
    EXPECT_EQ(cp->counter.get(), copiedCounter) << "reference into the copied subtree points at the copy";
    EXPECT_EQ(copiedCounter->value, 7);
    EXPECT_EQ(cp->outside.get(), &outside) << "reference outside the subtree is kept";
    EXPECT_EQ(p.counter.get(), &counter) << "the template is untouched";
}

TEST_F(LifecycleTest, FindsSkipInactiveAndDestroyedObjects) {
    GameObject& a = world.createObject("a");
    a.tag = "Road";
    GameObject& b = world.createObject("b");
    b.tag = "Road";
    b.AddComponent<Counter>();
    // Both objects carry the tag; the one created first is found.
    EXPECT_EQ(world.findWithTag("Road"), &a);
    // No frame runs before the next lookup, so a destroyed object is skipped from the call on and
    // not only once it is removed.
    world.destroy(a);
    EXPECT_EQ(world.findWithTag("Road"), &b);
    b.SetActive(false);
    EXPECT_EQ(world.findWithTag("Road"), nullptr);
    EXPECT_EQ(world.findObjectOfType<Counter>(), nullptr);
    // Passing true includes inactive objects, so b's Counter is found again.
    EXPECT_NE(world.findObjectOfType<Counter>(true), nullptr);
}

}  // namespace

namespace {

// Classes that override only some hooks still get each of them at the right time.
struct OnlyStart : Component {
    int starts = 0;
    void Start() override { ++starts; }
};
struct OnlyLate : Component {
    int lates = 0;
    void LateUpdate() override { ++lates; }
};
struct FromBase : OnlyLate {};  // inherits its hook from a game class

TEST_F(LifecycleTest, ComponentsOverridingSomeHooksGetThoseHooks) {
    auto& s = world.createObject("s").AddComponent<OnlyStart>();
    auto& l = world.createObject("l").AddComponent<OnlyLate>();
    auto& b = world.createObject("b").AddComponent<FromBase>();
    world.runFrames(3);
    EXPECT_EQ(s.starts, 1);
    EXPECT_EQ(l.lates, 3);
    EXPECT_EQ(b.lates, 3);
    // Copied after three frames, so the copy starts with lates at 3 and reaches 5 after two more.
    GameObject& copy = world.instantiate(l.gameObject());
    world.runFrames(2);
    EXPECT_EQ(copy.GetComponent<OnlyLate>()->lates, 3 + 2) << "a copy keeps its field values and its hooks";
}

}  // namespace

namespace {

TEST_F(LifecycleTest, ATemplateCopiedWhileItsSceneIsBeingBuiltIsCreatedAlongWithItsCopies) {
    {
        World::BuildScope scope(world);
        GameObject& tmpl = world.createObject("bill");
        addRecorder(tmpl, "tmpl").recordEveryFrame = false;
        for (int i = 0; i < 20; ++i) world.instantiate(tmpl);  // the pending list grows and moves
    }
    // The copies keep the template's label, so all 21 objects, the template and its 20 copies, log
    // the same line. 20 would mean one was missed, 22 that one was created twice.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "tmpl.Awake"), 21);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "tmpl.OnEnable"), 21);
}

}  // namespace
