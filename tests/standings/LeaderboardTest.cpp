// The finish leaderboard on the real race scene: the player's row, the drawn names, the
// slide-in, rebuilding, and boards that cannot be built.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "platform/core/Log.h"
#include "platform/math/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/StandingsUi.h"
#include "standings/PlaceLabel.h"
#include "standings/StandingsScene.h"
#include "vehicle/PlayerTrigger.h"

namespace {

using standings::UiManager;
using standings_test::StandingsWorld;

std::string rowName(const UiManager& ui, int k) {
    return ui.Myleaders[static_cast<size_t>(k)]->gameObject().child(0)->GetComponent<platform::Text>()->text;
}

float rowX(const UiManager& ui, int k) {
    return ui.Myleaders[static_cast<size_t>(k)]->transform().localPosition().x;
}

// Places the racers before the run (their counters are off, so distances stay as set): the
// player third behind rivals 1 and 3.
void playerThird(StandingsWorld& w) {
    w.counter(0).Distance = 50;
    w.counter(1).Distance = 80;
    w.counter(2).Distance = 10;
    w.counter(3).Distance = 60;
    w.world.runFrames(1);
    ASSERT_EQ(w.counter(0).rank, 3);
}

TEST(Leaderboard, ThePlayerThirdGetsRowTwoHighlightedAndTheOthersDrawnNamesZeroOneThree) {
    StandingsWorld w;
    w.load(0);
    playerThird(w);
    UiManager& ui = w.ui();
    ASSERT_GE(ui.NameList.size(), 12u) << "the shipped pool";
    const std::string rowPicture = ui.Myleaders[0]->sprite;

    platform::Random::global().setSeed(77);
    ui.SetLeaderBoard();
    platform::Random::global().setSeed(77);
    const std::vector<std::string> drawn = UiManager::GetUniqueRandomElements(ui.NameList, 4);

    EXPECT_EQ(rowName(ui, 2), "You");
    EXPECT_EQ(ui.Myleaders[2]->sprite, ui.GreenBg);
    for (int k : {0, 1, 3}) {
        EXPECT_EQ(rowName(ui, k), drawn[static_cast<size_t>(k)]) << k;
        EXPECT_EQ(ui.Myleaders[static_cast<size_t>(k)]->sprite, rowPicture) << k;
    }
    EXPECT_EQ(ui.shownRows(), (std::vector<std::string>{drawn[0], drawn[1], "You", drawn[3]}));
}

// Row k slides to x = 0 over (k + 0.5) x 0.15 s, all of them 3.7 s after the build, with an
// ease that overshoots and settles.
TEST(Leaderboard, RowsSlideInAfterThreePointSevenSecondsWithOutBackEasing) {
    StandingsWorld w;
    w.load(0);
    UiManager& ui = w.ui();
    ui.finishOnce = true;
    w.world.runFrames(1);  // built in this frame's Update
    ASSERT_EQ(ui.builds(), 1);
    EXPECT_FALSE(ui.finishOnce);
    const double built = w.world.time().time;
    const float startX = scenes::StandingsUi::kRowStartX;

    std::vector<double> arrived(4, -1);
    std::vector<float> lowest(4, startX);
    while (w.world.time().time < built + 5) {
        w.world.runFrames(1);
        const double t = w.world.time().time - built;
        for (int k = 0; k < 4; ++k) {
            const float x = rowX(ui, k);
            lowest[static_cast<size_t>(k)] = std::min(lowest[static_cast<size_t>(k)], x);
            if (t < UiManager::kSlideDelay - 1e-4) {
                EXPECT_EQ(x, startX) << "row " << k << " at " << t;
            }
            if (x == 0 && arrived[static_cast<size_t>(k)] < 0) arrived[static_cast<size_t>(k)] = t;
        }
    }
    const double frame = w.world.fixedFrameTime;
    for (int k = 0; k < 4; ++k) {
        const double due = UiManager::kSlideDelay + (k + 0.5) * UiManager::kRowStep;
        EXPECT_NEAR(arrived[static_cast<size_t>(k)], due, frame + 1e-6) << "row " << k;
        EXPECT_LT(lowest[static_cast<size_t>(k)], 0) << "row " << k << " overshoots its place";
        EXPECT_EQ(rowX(ui, k), 0) << "row " << k << " settles at its place";
    }
}

TEST(Leaderboard, ASecondRequestRebuildsWithFreshNamesAndThePoolKeepsItsOrder) {
    StandingsWorld w;
    w.load(0);
    UiManager& ui = w.ui();
    const std::vector<std::string> pool = ui.NameList;
    ui.finishOnce = true;
    w.world.runFrames(1);
    const std::vector<std::string> first = ui.shownRows();
    ui.finishOnce = true;
    w.world.runFrames(1);
    EXPECT_EQ(ui.builds(), 2);
    const std::vector<std::string> second = ui.shownRows();
    EXPECT_NE(first, second) << "drawn afresh";
    EXPECT_EQ(ui.NameList, pool);
    for (const auto& rows : {first, second}) {
        EXPECT_EQ(rows[0], "You") << "all at 0: the player is first in scene order";
        std::vector<std::string> names(rows.begin() + 1, rows.end());
        for (const std::string& n : names) EXPECT_NE(std::find(pool.begin(), pool.end(), n), pool.end()) << n;
        std::sort(names.begin(), names.end());
        EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "no name twice";
    }
}

TEST(Leaderboard, AnotherPlaceOnARebuildGivesTheOldRowItsOwnPictureBack) {
    StandingsWorld w;
    w.load(0);
    UiManager& ui = w.ui();
    const std::string rowPicture = ui.Myleaders[1]->sprite;
    ui.SetLeaderBoard();  // the player first
    playerThird(w);
    ui.SetLeaderBoard();
    EXPECT_EQ(ui.Myleaders[0]->sprite, rowPicture);
    EXPECT_NE(rowName(ui, 0), "You");
    EXPECT_EQ(ui.Myleaders[2]->sprite, ui.GreenBg);
}

// A board that would index past the pool or the rows writes one line and changes nothing.
TEST(Leaderboard, ATooShortPoolOrAPlaceOutsideTheRowsLeavesTheScreenAsItIs) {
    struct Case {
        const char* what;
        std::vector<std::string> pool;
        int place;
    };
    for (const Case& c :
         {Case{"three names", {"Ann", "Bo", "Cy"}, 1}, Case{"no names", {}, 2},
          Case{"place 0", {"Ann", "Bo", "Cy", "Di"}, 0}, Case{"place 5", {"Ann", "Bo", "Cy", "Di"}, 5}}) {
        StandingsWorld w;
        w.load(0);
        UiManager& ui = w.ui();
        ui.NameList = c.pool;
        w.race().canSort = false;  // hold the place as set
        w.counter(0).rank = c.place;
        platform::LogCapture log;
        ui.finishOnce = true;
        w.world.runFrames(1);
        EXPECT_EQ(log.errors().size(), 1u) << c.what;
        EXPECT_EQ(ui.builds(), 0) << c.what;
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(rowName(ui, k), "") << c.what;
            EXPECT_EQ(rowX(ui, k), scenes::StandingsUi::kRowStartX) << c.what;
        }
    }
}

TEST(Leaderboard, ThePlayersFinishRequestsTheBoard) {
    StandingsWorld w;
    w.load(0);
    ASSERT_TRUE(vehicle::PlayerTrigger::requestLeaderboard);
    w.gm().OnPressPlay();
    // The runner on the plain road reaches the finish by itself.
    ASSERT_TRUE(w.runUntil([&] { return w.gm().levelFinished(); }));
    // The finish comes in a physics step; the board is built in the Update of the same frame,
    // with the place the ranking wrote just before.
    EXPECT_FALSE(w.ui().finishOnce);
    EXPECT_EQ(w.ui().builds(), 1);
    const int place = w.counter(0).rank;
    EXPECT_EQ(w.ui().shownRows()[static_cast<size_t>(place - 1)], "You");
}

TEST(Shuffle, EveryOrderOfFourIsAboutEquallyLikely) {
    platform::Random::global().setSeed(3);
    std::map<std::vector<int>, int> seen;
    const int draws = 24000;
    for (int i = 0; i < draws; ++i) {
        std::vector<int> v{0, 1, 2, 3};
        UiManager::Shuffle(v);
        ++seen[v];
    }
    ASSERT_EQ(seen.size(), 24u);
    for (const auto& [order, n] : seen) EXPECT_NEAR(n, draws / 24, 150);
}

TEST(Shuffle, TheDrawTakesTheFirstItemsOfAShuffledCopy) {
    const std::vector<std::string> pool{"A", "B", "C", "D", "E"};
    platform::Random::global().setSeed(9);
    const auto drawn = UiManager::GetUniqueRandomElements(pool, 3);
    platform::Random::global().setSeed(9);
    std::vector<std::string> copy = pool;
    UiManager::Shuffle(copy);
    EXPECT_EQ(drawn, std::vector<std::string>(copy.begin(), copy.begin() + 3));
    EXPECT_EQ(pool, (std::vector<std::string>{"A", "B", "C", "D", "E"}));
}

}  // namespace

namespace {

// The player's live place shows only while the race runs: the panels are up before it and the
// leaderboard tells the place after it.
TEST(LivePlace, ShowsThePlayersPlaceWhileTheRaceRuns) {
    StandingsWorld w;
    w.load(0);
    platform::Text& place = *w.object("PlaceText").GetComponent<platform::Text>();
    EXPECT_EQ(place.text, "");
    w.gm().OnPressPlay();
    ASSERT_TRUE(w.runUntil([&] { return w.gm().raceBegan(); }));
    w.world.runFrames(1);
    EXPECT_EQ(place.text, standings::PlaceLabel::ordinal(w.counter(0).rank));
    EXPECT_FALSE(place.text.empty());
    ASSERT_TRUE(w.runUntil([&] { return w.gm().levelFinished(); }));
    w.world.runFrames(1);
    EXPECT_EQ(place.text, "");
}

}  // namespace
