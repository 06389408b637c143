// Ranking by distance from the start: the four counters are re-ordered every frame, farthest
// first, ties keep the previous order, and the places 1 to 4 follow the order.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "standings/DistanceCounter.h"
#include "standings/PlaceLabel.h"
#include "standings/RaceManager.h"

namespace {

using standings::DistanceCounter;
using standings::RaceManager;

// A bare world with one manager and four counters, without the race scene. The manager re-orders
// allDistance, while counters stays in scene order, so ranks() tells the place of each racer
// whatever the standing is. The world owns the objects; the pointers here hold only while those
// exist.
struct Ranked {
    platform::World world;
    RaceManager* manager = nullptr;
    std::vector<DistanceCounter*> counters;  // scene order
    Ranked() {
        world.makeCurrent();
        manager = &world.createObject("Standings").AddComponent<RaceManager>();
        for (const char* name : {"Players", "Ai-Shapes-1", "Ai-Shapes-2", "Ai-Shapes-3"}) {
            auto& c = world.createObject(name).AddComponent<DistanceCounter>();
            // An enabled counter would measure its own distance during a frame and overwrite the
            // value a test has set.
            c.setEnabled(false);  // distances are set by hand
            counters.push_back(&c);
            manager->allDistance.push_back(&c);
        }
    }
    // Takes at most four values, one per counter in scene order; a shorter list leaves the
    // remaining distances as they were.
    void set(std::vector<float> d) {
        for (size_t i = 0; i < d.size(); ++i) counters[i]->Distance = d[i];
    }
    std::vector<int> ranks() const {
        std::vector<int> r;
        for (auto* c : counters) r.push_back(c->rank);
        return r;
    }
};

struct RankCase {
    const char* what;
    // This frame exists to give the standing a known order, which a tie in the next frame then
    // falls back on.
    std::vector<float> before;  // distances of the previous frame (scene order)
    std::vector<float> now;
    std::vector<int> ranks;  // places in scene order
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RankCase. Failures then show the case's description in place of its raw bytes.
void PrintTo(const RankCase& c, std::ostream* os) {
    *os << c.what;
}

class RankingTest : public ::testing::TestWithParam<RankCase> {};

// Two frames are needed because a tie depends on the order left by the one before. With 5, 9, 0, 0
// the standing becomes rival 1, player, rival 2, rival 3; at 12, 12, 3, 1 the two leaders tie and
// stay so, which gives the places 2, 1, 3, 4 in scene order.
TEST_P(RankingTest, PlacesFollowTheDistancesAndTiesKeepThePreviousOrder) {
    const RankCase& c = GetParam();
    Ranked r;
    r.set(c.before);
    r.world.runFrames(1);
    r.set(c.now);
    r.world.runFrames(1);
    EXPECT_EQ(r.ranks(), c.ranks) << c.what;
    // The array holds the standing: first place at index 0.
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(r.manager->allDistance[k]->rank, static_cast<int>(k) + 1) << c.what;
}

// Test names may hold only letters, digits and underscores, so the suffix is built from the index
// and not from the descriptions, which contain spaces.
INSTANTIATE_TEST_SUITE_P(Cases, RankingTest,
                         ::testing::Values(RankCase{.what = "all at 0: scene order",
                                                    .before = {0, 0, 0, 0},
                                                    .now = {0, 0, 0, 0},
                                                    .ranks = {1, 2, 3, 4}},
                                           RankCase{.what = "distinct",
                                                    .before = {0, 0, 0, 0},
                                                    .now = {10, 40, 20, 30},
                                                    .ranks = {4, 1, 3, 2}},
                                           RankCase{.what = "a tie keeps the order of the previous frame",
                                                    .before = {5, 9, 0, 0},  // rival 1 ahead of the player
                                                    .now = {12, 12, 3, 1},
                                                    .ranks = {2, 1, 3, 4}},
                                           RankCase{.what = "the same tie the other way round",
                                                    .before = {9, 5, 0, 0},
                                                    .now = {12, 12, 3, 1},
                                                    .ranks = {1, 2, 3, 4}},
                                           RankCase{.what = "a racer that passes another",
                                                    .before = {5, 9, 1, 0},
                                                    .now = {10, 9, 1, 0},
                                                    .ranks = {1, 2, 3, 4}}),
                         [](const auto& param) { return "Case" + std::to_string(param.index); });

TEST(Ranking, SortsEveryFrameFromTheFirstOn) {
    Ranked r;
    r.set({1, 2, 3, 4});
    // The flag is off until the first frame, yet that same frame already ranks, so no frame passes
    // with places unset.
    EXPECT_FALSE(r.manager->canSort);
    r.world.runFrames(1);
    EXPECT_TRUE(r.manager->canSort);
    EXPECT_EQ(r.ranks(), (std::vector<int>{4, 3, 2, 1}));
    // The player starts last at 1 and ends at 6. At 2 it only ties with rival 1 and stays fourth;
    // at 3, 4 and 5 it rises to third, second and first, and at 6 it keeps the lead. The rivals
    // never change order among themselves, hence 1, 4, 3, 2.
    for (int frame = 0; frame < 5; ++frame) {
        r.counters[0]->Distance += 1;  // the player overtakes one racer a frame
        r.world.runFrames(1);
    }
    EXPECT_EQ(r.ranks(), (std::vector<int>{1, 4, 3, 2}));
}

TEST(Ranking, ACounterThatIsGoneSortsLastAndGetsNoPlace) {
    Ranked r;
    r.set({3, 2, 1, 0});
    // The manager's entry reads as none once the object is gone, but counters[0] is a plain
    // pointer and must not be followed after this. That is why the places are checked one by one
    // and not through ranks(), which would visit it.
    r.world.destroy(r.counters[0]->gameObject());
    r.world.runFrames(1);
    EXPECT_EQ(r.counters[1]->rank, 1);
    EXPECT_EQ(r.counters[3]->rank, 3);
    EXPECT_FALSE(r.manager->allDistance[3]);
}

}  // namespace

namespace {

// The last two digits decide before the last one: 11, 12, 13 and 111 take "th", while 21 and 22 go
// back to "st" and "nd". Zero and negative places give an empty text.
TEST(PlaceLabel, PlacesReadAsOrdinals) {
    const std::pair<int, const char*> table[] = {{1, "1st"},   {2, "2nd"},     {3, "3rd"},   {4, "4th"},
                                                 {11, "11th"}, {12, "12th"},   {13, "13th"}, {21, "21st"},
                                                 {22, "22nd"}, {111, "111th"}, {0, ""},      {-1, ""}};
    for (const auto& [place, text] : table) EXPECT_EQ(standings::PlaceLabel::ordinal(place), text) << place;
}

}  // namespace
