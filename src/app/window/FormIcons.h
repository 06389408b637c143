#pragma once
// Flat side-view icons of the ten forms, drawn from shapes on the form buttons (whose picture
// is "form:<icon>", the icon the form table names): a runner, car, helicopter, boat, bike,
// drill, roller, quad bike, glider and snowmobile.
#include <string_view>

#include "platform/window/UiBatch.h"

namespace app::window {

struct FormIcons {
    static constexpr std::string_view kSpritePrefix = "form:";

    // Whether a form of that name has an icon.
    static bool known(std::string_view form);
    // Draws the icon centred at `center`, `size` reference pixels across. An icon that is not
    // known is a programmer error (an assertion; a plain disc in release builds). `background` is the colour
    // behind it (for cut-outs such as windows).
    static void draw(platform::window::UiBatch& batch, const platform::window::UiBatch::Frame& frame,
                     platform::Vec2 center, float size, std::string_view form, platform::Color ink,
                     platform::Color background);
};

}  // namespace app::window
