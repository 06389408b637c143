#include "app/AutoplayRun.h"

#include <cstdio>

#include "content/HubAutopilot.h"
#include "game/GameManager.h"
#include "game/SavedKeys.h"
#include "platform/sdk/AdSdk.h"
#include "platform/store/PlayerPrefs.h"
#include "scenes/GamePlayScene.h"

namespace app {

using platform::PlayerPrefs;

namespace {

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
    // The place and rows the finish leaderboard showed; before it was built (a race not
    // finished), the order the racers crossed the line in.
    l.playerRank = r.place > 0        ? r.place
                   : r.playerRank > 0 ? r.playerRank
                                      : 1 + static_cast<int>(r.rivals.size());
    for (const content::RivalRecord& rival : r.rivals)
        l.rivals.push_back({rival.name, rival.finished, rival.time, rival.progress});
    l.leaderboard = r.board.empty() ? r.leaderboard() : r.board;
    return l;
}

AdsResult adsResult(platform::World& world) {
    const platform::AdSdk& sdk = platform::AdSdk::of(world);
    AdsResult a;
    a.appOpenShown = sdk.shows(platform::AdKind::AppOpen);
    a.interstitialsShown = sdk.shows(platform::AdKind::Interstitial);
    a.rewardedShown = sdk.shows(platform::AdKind::Rewarded);
    a.rewardsEarned = sdk.rewardsEarned();
    a.loads = static_cast<int>(sdk.loads().size());
    for (const auto& l : sdk.loads()) a.nonPersonalisedLoads += l.personalised ? 0 : 1;
    return a;
}

}  // namespace

AutoplayResult runAutoplay(platform::World& world, const content::CourseFile& courses,
                           const content::HubFile& hub, const AutoplayPlan& plan) {
    AutoplayResult out;
    if (!plan.fromSave) PlayerPrefs::SetInt(game::keys::kCLevel, plan.firstLevel);
    int racesWanted = plan.fromSave ? 1 : plan.lastLevel - plan.firstLevel + 1;

    platform::GameObject& pilotObject = world.createObject("Autopilot");
    world.keepAlive(pilotObject);
    auto& pilot = pilotObject.AddComponent<content::PlayerAutopilot>();
    pilot.courses = &courses;
    pilot.skill = plan.skill;
    pilot.seedCasual(plan.seed);
    auto& hubPilot = pilotObject.AddComponent<content::HubAutopilot>();
    hubPilot.hub = &hub;
    world.loadScene(plan.firstScene);

    // A race counts once the game has moved on from it to the next scene life (a reload for
    // the next race, or the hub's run button), so the saved state after it is complete.
    size_t reported = 0;
    double raceStartedAt = world.time().time;
    // The save as the last hub visit began (when the game moved on from its race), and as
    // each visit ended.
    SavedSnapshot atHubStart;
    size_t hubsSeen = 0;
    std::vector<SavedSnapshot> hubEnds;
    while (static_cast<int>(reported) < racesWanted) {
        world.step(world.fixedFrameTime);
        if (pilot.hubVisits().size() > hubsSeen) {
            hubsSeen = pilot.hubVisits().size();
            atHubStart = takeSavedSnapshot();
        }
        const auto& races = pilot.races();
        for (; reported < races.size(); ++reported) {
            const content::RaceRecord& r = races[reported];
            LevelResult l = resultOf(r);
            // A race followed by a hub visit is reported as that visit ends.
            const bool viaHub = hubsSeen > hubEnds.size();
            l.saved = viaHub ? atHubStart : takeSavedSnapshot();
            if (viaHub) hubEnds.push_back(takeSavedSnapshot());
            std::printf("level %d: %s in %.2f s, rank %d, %d form switches%s%s\n", r.level,
                        r.finished ? "finished" : "not finished", r.playerTime, l.playerRank, r.formSwitches,
                        r.multiplier > 0 ? (", bonus x" + number(r.multiplier)).c_str() : "",
                        r.upgrade.empty() ? "" : (", upgraded " + r.upgrade).c_str());
            out.levels.push_back(std::move(l));
            raceStartedAt = world.time().time;
        }
        if (world.time().time - raceStartedAt > plan.raceTimeout) {
            out.failure = "a race took longer than " + number(plan.raceTimeout) + " s of game time";
            if (auto current = pilot.currentRace()) out.levels.push_back(resultOf(*current));
            return out;
        }
    }
    for (const content::HubVisitRecord& v : hubPilot.visits()) {
        const size_t n = out.hub.size();
        out.hub.push_back({v.afterLevel, v.billsCollected, v.billsPaid, v.bought,
                           n < hubEnds.size() ? hubEnds[n] : takeSavedSnapshot()});
    }
    out.ads = adsResult(world);
    out.completed = true;
    for (const LevelResult& l : out.levels)
        if (!l.race.finished) out.completed = false;
    return out;
}

}  // namespace app
