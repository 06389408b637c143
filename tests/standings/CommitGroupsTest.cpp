// What the standings save together: a claim or an upgrade is one commit of the save file, so a
// crash between its writes cannot leave a reward paid without its bonus, or a character raised
// without its price or payment. Each commit is the log line "save: writing ..." before it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/SavedKeys.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/StoreTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "standings/StandingsScene.h"

namespace {

using game::keys::characterCostKey;
using game::keys::characterLevelKey;
using platform::PlayerPrefs;
using standings_test::StandingsWorld;

// The commit lines of the log that name `key`.
std::vector<std::string> commitsWith(const platform::LogCapture& log, const std::string& key) {
    std::vector<std::string> out;
    for (const std::string& line : log.lines())
        if (line.rfind("save: writing ", 0) == 0 && line.find("'" + key + "'") != std::string::npos)
            out.push_back(line);
    return out;
}

void press(StandingsWorld& w, const platform::Ref<platform::GameObject>& button) {
    w.world.system<platform::UiSystem>().queuePress(*button->GetComponent<platform::Button>());
    w.world.runFrames(1);
}

struct Case {
    const char* name;
    // Sets the scene up (with the save file already installed) and returns the keys that
    // must change in one commit; `act` then does the operation.
    std::function<std::vector<std::string>(StandingsWorld&)> setUp;
    std::function<void(StandingsWorld&)> act;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

std::vector<std::string> upgradePanel(StandingsWorld& w, float cash) {
    PlayerPrefs::SetFloat(game::keys::kTotalUpgradeCash, cash);
    game::GameManager::RunClick = true;
    w.load(5);
    w.world.runFor(0.3);
    const std::string name = w.upgrade().offered();
    std::vector<std::string> keys = {characterLevelKey(name), characterCostKey(name)};
    if (cash >= 100) keys.push_back(game::keys::kTotalUpgradeCash);
    return keys;
}

const Case kCases[] = {
    {.name = "the race bonus and its payment",
     .setUp =
         [](StandingsWorld& w) {
             PlayerPrefs::SetFloat(game::keys::kBonusCollected, 3000);  // the last claim's
             w.load(12);
             return std::vector<std::string>{game::keys::kBonusCollected, game::keys::kTotalBonusCollected};
         },
     .act = [](StandingsWorld& w) { w.gm().levelCompleted(); }},
    {.name = "the multiplied bonus and its payment",
     .setUp =
         [](StandingsWorld& w) {
             w.load(12);
             w.gm().levelCompleted();
             w.gm().ShowMultiplierPanel();
             w.world.runFrames(1);
             EXPECT_TRUE(w.runUntil([&] { return w.needle().Multiplier == 3; }));
             return std::vector<std::string>{game::keys::kBonusCollected, game::keys::kTotalBonusCollected};
         },
     .act = [](StandingsWorld& w) { w.needle().OnPressReward(); }},
    {.name = "a cash upgrade: level, payment and next price",
     .setUp = [](StandingsWorld& w) { return upgradePanel(w, 250); },
     .act = [](StandingsWorld& w) { press(w, w.upgrade().CashButton); }},
    {.name = "a video upgrade: level and next price",
     .setUp = [](StandingsWorld& w) { return upgradePanel(w, 30); },
     .act = [](StandingsWorld& w) { w.upgrade().OnVideoUpgrade(); }},
};

class CommitGroups : public ::testing::TestWithParam<Case> {};

TEST_P(CommitGroups, AreOneCommitOfTheSaveFile) {
    storetest::ScratchDir dir;
    StandingsWorld w;
    w.save.use(platform::Store::open(dir.file("save.db")));
    const std::vector<std::string> keys = GetParam().setUp(w);
    platform::LogCapture log;
    GetParam().act(w);
    const std::vector<std::string> first = commitsWith(log, keys.front());
    ASSERT_EQ(first.size(), 1u) << "one commit changes " << keys.front();
    for (const std::string& key : keys) {
        EXPECT_EQ(commitsWith(log, key), first) << key << " in the same commit";
    }
}

INSTANTIATE_TEST_SUITE_P(Standings, CommitGroups, ::testing::ValuesIn(kCases));

}  // namespace
