// The race-flow tests' small scene holds every reference the real "GamePlay" scene gives the
// race flow (tests/scenes/GamePlayWiringTest.cpp checks the real one against the same list).
#include <gtest/gtest.h>

#include "RaceScene.h"
#include "support/RaceFlowWiring.h"

namespace {

TEST(RaceScene, HoldsEveryReferenceTheRaceFlowReads) {
    race_test::RaceWorld w;
    w.load();
    EXPECT_EQ(testing_support::raceFlowReferenceFaults(w.gm(), 20), std::vector<std::string>{});
}

}  // namespace
