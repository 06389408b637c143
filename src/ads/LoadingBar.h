#pragma once
// The bar both loading panels run before their ad: it gains 0.1 x speed per second of game time
// and shows its percentage. It is complete at 1 or above (a slider range other than 0..1, or a
// value that stops a hair short of 1, must not leave a panel open for good).
#include "platform/core/Ref.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace ads {

// One frame of the bar; true once it is complete.
bool stepLoadingBar(platform::Slider* bar, platform::Text* label, float speed);
// Back to empty, for the panel's next use.
void resetLoadingBar(platform::Slider* bar, platform::Text* label);

// The bar's speed factor when the panel is made, after each use, and while nothing is ready.
inline constexpr float kDefaultLoadingTime = 1.2f;

}  // namespace ads
