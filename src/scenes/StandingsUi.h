#pragma once
// The race standings and rewards in the "GamePlay" scene: a distance counter on each of the
// four racers, the ranking and the leaderboard managers, the race HUD's progress bars, course
// strip and live place, the leaderboard rows of the rank panel, the bonus-multiplier dial with
// its needle, and the character upgrade panel. Built into the panels RaceUi made, after it.
#include <string>
#include <vector>

#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vec.h"

namespace scenes {

struct StandingsUi {
    // `canvas` is the race canvas (the HUD goes into its "Hud" group, under the panels);
    // `racerColours` the four racers' colours (player first);
    // `names` the leaderboard's name pool.
    static void build(platform::GameObject& shape, platform::GameObject& canvas, game::GameManager& gm,
                      const platform::Color (&racerColours)[4], const std::vector<std::string>& names);

    // Dial geometry: the needle turns about the dial's centre; its tip, kNeedleLength from
    // the centre, carries its trigger area; the zones lie along that arc, kZoneSpan degrees
    // each, left to right in kZoneOrder.
    static constexpr float kNeedleLength = 300;
    static constexpr float kZoneSpan = 30;
    static constexpr const char* kZoneOrder[5] = {"2x", "4x", "6x", "5x", "3x"};
    // The swing: from kSwingAmplitude degrees left of straight up to as far right and back,
    // every kSwingPeriod seconds, always over a zone; until the panel opens the needle rests
    // at kRestAngle, left of them all.
    static constexpr float kSwingAmplitude = 74;
    static constexpr float kRestAngle = -80;
    static constexpr float kSwingPeriod = 2.4f;
    // The needle's angle (degrees to the right of straight up) t seconds into its swing.
    static float swingAngle(float t);

    // The price of a character never upgraded.
    static constexpr int kUpgradePrice = 100;
    // Leaderboard rows wait this far right of their place until they slide in.
    static constexpr float kRowStartX = 1100;
};

}  // namespace scenes
