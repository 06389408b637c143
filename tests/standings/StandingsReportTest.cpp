// The standings' part of the run report: each race's place and rows as shown, the multiplier
// claimed, the upgrade bought and every rival's progress.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/Report.h"
#include "support/FreshSave.h"

namespace {

TEST(StandingsReport, ARaceCarriesItsPlaceRowsMultiplierUpgradeAndRivalsProgress) {
    testing_support::FreshSave save{testing_support::FreshSave::Log::AsItIs};
    app::AutoplayResult r;
    app::LevelResult l;
    l.race.level = 12;
    l.race.multiplier = 4;
    l.race.upgrade = "Nova";
    l.playerRank = 2;
    l.leaderboard = {"Mia", "You", "Leo", "Ava"};
    l.rivals = {{"Ai-Shapes-1", true, 24.5, 1.0f}, {"Ai-Shapes-2", false, 0, 0.8f}};
    r.levels.push_back(l);
    app::LevelResult plain;  // no needle, no upgrade
    r.levels.push_back(plain);
    nlohmann::json json = nlohmann::json::parse(app::reportJson(r, {}));
    const nlohmann::json& race = json["levels"][0];
    EXPECT_EQ(race["player_rank"], 2);
    EXPECT_EQ(race["leaderboard"], nlohmann::json({"Mia", "You", "Leo", "Ava"}));
    EXPECT_EQ(race["multiplier"], 4);
    EXPECT_EQ(race["upgrade"], "Nova");
    EXPECT_EQ(race["rivals"][0]["progress"], 1.0);
    EXPECT_EQ(race["rivals"][1]["progress"], 0.8);
    EXPECT_EQ(json["levels"][1]["multiplier"], 0);
    EXPECT_EQ(json["levels"][1]["upgrade"], nullptr);
}

}  // namespace
