#include "standings/PlaceLabel.h"

#include "game/GameManager.h"
#include "platform/ui/Text.h"
#include "standings/DistanceCounter.h"

namespace standings {

std::string PlaceLabel::ordinal(int place) {
    if (place < 1) return {};
    const int lastTwo = place % 100, last = place % 10;
    const char* suffix = "th";
    if (lastTwo < 11 || lastTwo > 13) {
        if (last == 1) suffix = "st";
        if (last == 2) suffix = "nd";
        if (last == 3) suffix = "rd";
    }
    return std::to_string(place) + suffix;
}

void PlaceLabel::Update() {
    if (!racer || !label) return;
    // Shown while the race runs: before it the panels are up, after it the leaderboard tells.
    if (const game::GameManager* gm = game::GameManager::Instance.get(); gm && !gm->raceBegan()) {
        label->text.clear();
        return;
    }
    if (const DistanceCounter* c = racer->GetComponent<DistanceCounter>()) label->text = ordinal(c->rank);
}

}  // namespace standings
