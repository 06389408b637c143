#pragma once
// How well text reads on a background: the contrast ratio of two colours as the web's
// accessibility guidelines define it, (L1 + 0.05) / (L2 + 0.05) of their relative luminances,
// from 1 (the same) to 21 (black on white). Body text wants at least 4.5.
#include <algorithm>
#include <cmath>

#include "platform/math/Vec.h"

namespace platform {

// The relative luminance of an sRGB colour (alpha ignored).
inline float relativeLuminance(Color c) {
    auto linear = [](float v) {
        v = std::clamp(v, 0.0f, 1.0f);
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

inline float contrastRatio(Color a, Color b) {
    const float la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

}  // namespace platform
