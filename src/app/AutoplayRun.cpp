#include "app/AutoplayRun.h"

#include <cstdio>
#include <sstream>

#include "content/HubAutopilot.h"
#include "game/GameManager.h"
#include "game/SavedKeys.h"
#include "platform/store/PlayerPrefs.h"
#include "scenes/GamePlayScene.h"

namespace app {

using platform::PlayerPrefs;

namespace {

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

LevelResult resultOf(const content::RaceRecord& r) {
    LevelResult l;
    l.race = r;
    l.playerRank = r.playerRank > 0 ? r.playerRank : 1 + static_cast<int>(r.rivals.size());
    for (const content::RivalRecord& rival : r.rivals)
        l.rivals.push_back({rival.name, rival.finished, rival.time});
    l.leaderboard = r.leaderboard();
    return l;
}

}  // namespace

AutoplayResult runAutoplay(platform::World& world, const content::CourseFile& courses, const content::HubFile& hub,
                           const AutoplayPlan& plan) {
    AutoplayResult out;
    if (!plan.fromSave) PlayerPrefs::SetInt(game::keys::kCLevel, plan.firstLevel);
    int racesWanted = plan.fromSave ? 1 : plan.lastLevel - plan.firstLevel + 1;

    platform::GameObject& pilotObject = world.createObject("Autopilot");
    world.keepAlive(pilotObject);
    auto& pilot = pilotObject.AddComponent<content::PlayerAutopilot>();
    pilot.courses = &courses;
    auto& hubPilot = pilotObject.AddComponent<content::HubAutopilot>();
    hubPilot.hub = &hub;
    world.loadScene(scenes::GamePlayScene::kName);

    // A race counts once the game has moved on from it to the next scene life (a reload for
    // the next race, or the hub's run button), so the saved state after it is complete.
    size_t reported = 0;
    double raceStartedAt = world.time().time;
    while (static_cast<int>(reported) < racesWanted) {
        world.step(world.fixedFrameTime);
        const auto& races = pilot.races();
        for (; reported < races.size(); ++reported) {
            const content::RaceRecord& r = races[reported];
            LevelResult l = resultOf(r);
            std::printf("level %d: %s in %.2f s, rank %d, %d form switches\n", r.level,
                        r.finished ? "finished" : "not finished", r.playerTime, l.playerRank, r.formSwitches);
            out.levels.push_back(std::move(l));
            raceStartedAt = world.time().time;
        }
        if (world.time().time - raceStartedAt > plan.raceTimeout) {
            out.failure = "a race took longer than " + number(plan.raceTimeout) + " s of game time";
            if (auto current = pilot.currentRace()) out.levels.push_back(resultOf(*current));
            return out;
        }
    }
    for (const content::HubVisitRecord& v : hubPilot.visits())
        out.hub.push_back({v.afterLevel, v.billsCollected, v.billsPaid, v.bought});
    out.completed = true;
    for (const LevelResult& l : out.levels)
        if (!l.race.finished) out.completed = false;
    return out;
}

std::string reportJson(const AutoplayResult& result, const std::vector<std::string>& events) {
    std::ostringstream j;
    j << "{\n  \"levels\": [";
    for (size_t i = 0; i < result.levels.size(); ++i) {
        const LevelResult& l = result.levels[i];
        j << (i ? ",\n" : "\n") << "    { \"level\": " << l.race.level
          << ", \"finished\": " << (l.race.finished ? "true" : "false")
          << ", \"player_time\": " << number(l.race.playerTime) << ", \"player_rank\": " << l.playerRank
          << ",\n      \"rivals\": [";
        for (size_t k = 0; k < l.rivals.size(); ++k)
            j << (k ? ", " : " ") << "{ \"name\": " << jsonString(l.rivals[k].name)
              << ", \"finished\": " << (l.rivals[k].finished ? "true" : "false")
              << ", \"time\": " << number(l.rivals[k].time) << " }";
        j << " ],\n      \"leaderboard\": [";
        for (size_t k = 0; k < l.leaderboard.size(); ++k)
            j << (k ? ", " : " ") << jsonString(l.leaderboard[k]);
        j << " ],\n      \"form_switches\": " << l.race.formSwitches << " }";
    }
    j << "\n  ],\n  \"hub\": [";
    for (size_t i = 0; i < result.hub.size(); ++i) {
        const HubResult& h = result.hub[i];
        j << (i ? ",\n" : "\n") << "    { \"after_level\": " << h.afterLevel
          << ", \"bills_collected\": " << h.billsCollected << ", \"bills_paid\": " << h.billsPaid
          << ", \"bought\": [";
        for (size_t k = 0; k < h.bought.size(); ++k) j << (k ? ", " : " ") << h.bought[k];
        j << " ] }";
    }
    j << "\n  ],\n  \"saved\": { \"CLevel\": " << PlayerPrefs::GetInt(game::keys::kCLevel)
      << ", \"TotalBonusCollected\": " << number(PlayerPrefs::GetFloat(game::keys::kTotalBonusCollected))
      << " },\n";
    j << "  \"events\": [";
    for (size_t i = 0; i < events.size(); ++i) j << (i ? ", " : " ") << jsonString(events[i]);
    j << " ]\n}\n";
    return j.str();
}

}  // namespace app
