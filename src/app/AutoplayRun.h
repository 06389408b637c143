#pragma once
// `racer --headless --autoplay`: plays races through the game's own buttons, one after the
// other, prints a line per race and gathers what the JSON report needs.
#include <string>
#include <vector>

#include "app/SavedSnapshot.h"
#include "content/CourseData.h"
#include "content/HubData.h"
#include "content/PlayerAutopilot.h"
#include "platform/core/World.h"

namespace app {

struct RivalResult {
    std::string name;
    bool finished = false;
    double time = 0;
    float progress = 0;  // share of the course covered when the standings stopped the racers
};

struct LevelResult {
    content::RaceRecord race;
    int playerRank = 1;
    std::vector<RivalResult> rivals;
    std::vector<std::string> leaderboard;
    // The save once the game has moved on from the race: as the cash hub opens after levels
    // that lead there, else as the next race's scene is built.
    SavedSnapshot saved;
};

struct HubResult {
    int afterLevel = 0;
    int billsCollected = 0;
    int billsPaid = 0;
    std::vector<int> bought;
    SavedSnapshot saved;  // the save as the visit ends (the run button's reload)
};

// What the ad SDK did over the run.
struct AdsResult {
    int appOpenShown = 0;
    int interstitialsShown = 0;
    int rewardedShown = 0;
    int rewardsEarned = 0;         // rewarded videos watched to the end
    int nonPersonalisedLoads = 0;  // requests made before the user's consent
    int loads = 0;
};

struct AutoplayResult {
    std::vector<LevelResult> levels;
    std::vector<HubResult> hub;
    AdsResult ads;
    bool completed = false;  // every race asked for was finished and moved on from
    std::string failure;     // why not, when not
};

struct AutoplayPlan {
    int firstLevel = 0;
    int lastLevel = 0;
    bool fromSave = false;     // play the saved level once (no --level / --levels)
    double raceTimeout = 600;  // game seconds a race may take before the run gives up
    // The scene the run starts in: the game scene, or the splash that leads to it.
    std::string firstScene = "GamePlay";
    content::Skill skill = content::Skill::Perfect;
    uint64_t seed = 1;  // the casual player's reactions
};

// Runs the world (with the "GamePlay" scene registered) until the plan is done.
// The hub autopilot plays each hub visit; `hub` is the hub the scene is built from.
AutoplayResult runAutoplay(platform::World& world, const content::CourseFile& courses,
                           const content::HubFile& hub, const AutoplayPlan& plan);
inline AutoplayResult runAutoplay(platform::World& world, const content::CourseFile& courses,
                                  const AutoplayPlan& plan) {
    return runAutoplay(world, courses, content::shippedHub(), plan);
}

}  // namespace app
