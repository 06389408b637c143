#pragma once
// The pictures of the standings and rewards screens, drawn for the window's UiPainter through
// GameSprites:
//
//   "bar", "lane"        a rounded bar (the race HUD's progress bars and course strip)
//   "leader:row"         a leaderboard row; "leader:you" the player's highlighted green row
//   "trophy"             the cup over the leaderboard
//   "dial"               the multiplier dial: a half disc standing on the rect's bottom edge
//   "dial:zone"          one zone of the dial
//   "needle"             the needle, from its foot (the rect's bottom) to its tip
//   "reward:cash"        a stack of bills, the reward picture of the count-up
//   "card:front"         the upgrade card's face
//   <character name>     a character of the upgrade panel (standings::kCharacterPictures)
#include "platform/window/UiPainter.h"

namespace app::window {

struct StandingsSprites {
    // True when it knew the picture and drew it.
    static bool paint(platform::window::UiBatch& batch, const platform::window::UiPainter::SpriteBox& box);
};

}  // namespace app::window
