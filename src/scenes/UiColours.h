#pragma once
// The colours the race's screens are painted in, chosen for legibility: every caption stands
// at a contrast of at least 4.5:1 against what it is drawn on (dark ink on the yellow, blue
// and grey buttons; light text on the panels, which are opaque; and light text with a dark
// outline wherever it stands on the 3-D view).
#include "platform/math/Vec.h"

namespace scenes::colours {

inline constexpr platform::Color kButton{0.98f, 0.80f, 0.20f, 1};   // the yellow of most buttons
inline constexpr platform::Color kInk{0.10f, 0.10f, 0.16f, 1};      // captions on light buttons
inline constexpr platform::Color kOutline{0.05f, 0.05f, 0.10f, 1};  // round text on the 3-D view
inline constexpr platform::Color kBanner{1.0f, 0.88f, 0.25f, 1};    // "GO" and "FINISH"

}  // namespace scenes::colours
