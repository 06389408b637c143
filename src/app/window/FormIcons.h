#pragma once
// Flat side-view icons of the ten forms, drawn from shapes on the form buttons (whose picture
// is "form:<FormName>"): a runner, car, helicopter, boat, bike, drill, roller, quad bike,
// glider and snowmobile. "Snow" names the snowmobile too.
#include <string_view>

#include "platform/window/UiBatch.h"

namespace app::window {

struct FormIcons {
    static constexpr std::string_view kSpritePrefix = "form:";

    // Whether a form of that name has an icon.
    static bool known(std::string_view form);
    // Draws the icon centred at `center`, `size` reference pixels across; an unknown form
    // draws a plain disc. `background` is the colour behind it (for cut-outs such as windows).
    static void draw(platform::window::UiBatch& batch, const platform::window::UiBatch::Frame& frame,
                     platform::Vec2 center, float size, std::string_view form, platform::Color ink,
                     platform::Color background);
};

}  // namespace app::window
