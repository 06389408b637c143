#pragma once
// The game's own pictures on images, drawn for the window's UiPainter (its paintSprite hook):
//
//   "form:<FormName>"  a button face with the form's icon (FormIcons)
//   "unlock:N"         the silhouette of the character that the unlock counter fills
//   "splash"           the opening picture of the splash screen
//   "tickbox:off/on"   the consent screen's tick box, empty and ticked
//   the standings' and rewards' pictures (StandingsSprites)
//
// Any other picture is left to the painter.
#include "platform/window/UiPainter.h"

namespace app::window {

struct GameSprites {
    static bool paint(platform::window::UiBatch& batch, const platform::window::UiPainter::SpriteBox& box);
};

}  // namespace app::window
