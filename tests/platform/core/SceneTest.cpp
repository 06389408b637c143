// Scene loads and reloads: timing, keep-alive objects, shared instances, cancelled timers.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "support/Recorder.h"

using namespace platform;
using testing_support::Journal;
using testing_support::Recorder;

namespace {

// Loads and reloads registered scenes and checks when the old objects go and what the new ones
// see. The scene functions build each Manager afresh, so what must outlast a reload, the journal
// pointer and the saved level, lives in globals. A Manager reads the level in Awake and publishes
// itself as the shared instance in Start, one frame later. SetUp must reset these globals and
// register the scenes before a test loads one.
Journal* gJournal = nullptr;
// Plays the part of saved progress: raised by the old Manager, read by the next one.
int gLevel = 0;

struct Manager : Component {
    static Ref<Manager> Instance;
    int level = -1;
    void Awake() override { level = gLevel; }
    // Set here and not in Awake, so after a rebuild the instance stays none until a frame has run.
    void Start() override { Instance = this; }
    void Ping() { gJournal->push_back("ping"); }
    Sequence Wait() {
        co_await WaitForSeconds{1};
        gJournal->push_back("waited");
    }
    // Requests a reload in the middle of an operation; the rest still runs.
    void Next() {
        // Only a request: this Manager stays alive to the end of the frame, so the lines below can
        // still use it.
        world().reloadScene();
        gJournal->push_back("after reload request");
        gLevel++;
    }
};
Ref<Manager> Manager::Instance;

struct SceneTest : ::testing::Test {
    Journal journal;  // outlives the world, whose teardown still reports
    World world;
    void SetUp() override {
        gJournal = &journal;
        gLevel = 0;
        Manager::Instance = nullptr;
        world.registerScene("Splash", 0, [](World& w) { w.createObject("splash"); });
        world.registerScene("GamePlay", 1,
                            [](World& w) { w.createObject("manager").AddComponent<Manager>(); });
    }
    // Looks it up each time, because a pointer kept from before a reload refers to a destroyed
    // Manager.
    Manager* manager() { return world.findObjectOfType<Manager>(); }
};

TEST_F(SceneTest, LoadByNameAndIndex) {
    world.loadScene(1);
    EXPECT_EQ(world.activeScene(), "GamePlay");
    EXPECT_NE(manager(), nullptr);
    // Outside a frame the load takes effect at once: the next line already finds no Manager.
    world.loadScene("Splash");
    EXPECT_EQ(manager(), nullptr);
    EXPECT_NE(world.findByName("splash"), nullptr);
}

TEST_F(SceneTest, ReloadMidOperationLetsTheRestRunThenRebuilds) {
    world.loadScene("GamePlay");
    world.runFrames(1);
    Manager* old = manager();
    ASSERT_EQ(Manager::Instance.get(), old);
    struct Caller : Component {
        Manager* m;
        bool done = false;
        void Update() override {
            // The keeper survives the reload but m does not, so a second pass would call into a
            // destroyed Manager.
            if (done) return;
            done = true;
            m->Next();
            gJournal->push_back(world().findObjectOfType<Manager>() == m ? "same scene until frame end"
                                                                         : "early");
        }
    };
    GameObject& keeper = world.createObject("keeper");
    world.keepAlive(keeper);
    keeper.AddComponent<Caller>().m = old;
    world.runFrames(1);
    EXPECT_EQ(journal, (Journal{"after reload request", "same scene until frame end"}));
    EXPECT_FALSE(Manager::Instance) << "the shared instance reads as none until the new scene re-points it";
    ASSERT_NE(manager(), nullptr);
    // The level was raised from 0 to 1 after the reload request, so reading 1 shows the rebuild
    // came later.
    EXPECT_EQ(manager()->level, 1) << "the rebuilt scene sees what the operation saved after its request";
    EXPECT_NE(world.findByName("keeper"), nullptr) << "keep-alive objects survive";
    world.runFrames(1);
    EXPECT_EQ(Manager::Instance.get(), manager());
}

TEST_F(SceneTest, ReloadCancelsDelayedCallsAndSequencesOfTheOldScene) {
    world.loadScene("GamePlay");
    manager()->Invoke(&Manager::Ping, 0.5f, "Ping");
    manager()->StartCoroutine(manager()->Wait());
    world.runFrames(1);
    world.reloadScene();
    // Two seconds outlast both the 0.5 s call and the 1 s wait, so either would have written its
    // line had it survived.
    world.runFor(2);
    EXPECT_TRUE(journal.empty());
}

}  // namespace
