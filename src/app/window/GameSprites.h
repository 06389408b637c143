#pragma once
// The game's own pictures on images, drawn for the window's UiPainter (its paintSprite hook):
//
//   "form:<FormName>"  a button face with the form's icon (FormIcons)
//   "unlock:N"         the silhouette of the character that the unlock counter fills
//   the standings' and rewards' pictures (StandingsSprites)
//
// Any other picture is left to the painter.
#include "platform/window/UiPainter.h"

namespace app::window {

struct GameSprites {
    static bool paint(platform::window::UiBatch& batch, const platform::window::UiPainter::SpriteBox& box);
};

}  // namespace app::window
