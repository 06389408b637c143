// A component that cannot tick yet (hidden, disabled, under a hidden parent) waits for its
// Start. The frame loop passes over the waiting ones while nothing changed that could let one
// tick, so each way of letting it tick must still bring its Start and first Update in the
// very frame after the change, however many idle frames went before.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "platform/core/World.h"
#include "support/Recorder.h"

using namespace platform;
using testing_support::Journal;
using testing_support::Recorder;

namespace {

struct Waiting {
    GameObject* holder;  // a hidden parent
    GameObject* object;  // the recorder's object, under the holder
    Recorder* recorder;
    GameObject* elsewhere;  // an active root
};

struct LetTick {
    const char* name;
    std::function<void(Waiting&)> setUp;  // how it waits (the holder is hidden unless shown here)
    std::function<void(Waiting&)> letGo;  // what lets it tick
};

const LetTick kWays[] = {
    {.name = "Enabled",
     .setUp =
         [](Waiting& w) {
             w.holder->SetActive(true);
             w.recorder->setEnabled(false);
         },
     .letGo = [](Waiting& w) { w.recorder->setEnabled(true); }},
    {.name = "ObjectShown",
     .setUp =
         [](Waiting& w) {
             w.holder->SetActive(true);
             w.object->SetActive(false);
         },
     .letGo = [](Waiting& w) { w.object->SetActive(true); }},
    {.name = "ParentShown", .setUp = [](Waiting&) {}, .letGo = [](Waiting& w) { w.holder->SetActive(true); }},
    {.name = "MovedUnderAnActiveParent",
     .setUp = [](Waiting&) {},
     .letGo = [](Waiting& w) { w.object->setParent(w.elsewhere); }},
    {.name = "ShownAfterBeingEnabledWhileHidden",
     .setUp = [](Waiting& w) { w.recorder->setEnabled(false); },
     .letGo =
         [](Waiting& w) {
             w.recorder->setEnabled(true);
             w.holder->SetActive(true);
         }},
};

void PrintTo(const LetTick& c, std::ostream* os) {
    *os << c.name;
}

struct WaitingStartTest : ::testing::TestWithParam<LetTick> {
    Journal journal;  // outlives the world, whose teardown still reports
    World world;
};

TEST_P(WaitingStartTest, StartsInTheFrameAfterItMayTick) {
    Waiting w;
    w.elsewhere = &world.createObject("elsewhere");
    // A ticking neighbour keeps the frame loop busy meanwhile.
    w.elsewhere->AddComponent<Recorder>(&journal, "n").recordEveryFrame = false;
    w.holder = &world.createObject("holder");
    w.holder->SetActive(false);
    w.object = &w.holder->createChild("object");
    w.recorder = &w.object->AddComponent<Recorder>(&journal, "r");
    w.recorder->recordEveryFrame = false;
    GetParam().setUp(w);
    world.runFrames(30);
    journal.clear();

    GetParam().letGo(w);
    journal.clear();  // Awake / OnEnable as it is shown: not what this test is about
    w.recorder->recordEveryFrame = true;
    world.runFrames(1);
    EXPECT_EQ(journal, (Journal{"r.Start", "r.Update", "r.LateUpdate"}));
}

INSTANTIATE_TEST_SUITE_P(Ways, WaitingStartTest, ::testing::ValuesIn(kWays),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
