/*
 * Keeps a number inside a range that may be changed or reversed at any time, by clamping on both
 * write and read.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace platform {

float Slider::low() const {
    return std::min(minValue, maxValue);
}
float Slider::high() const {
    return std::max(minValue, maxValue);
}

float Slider::value() const {
    return std::clamp(value_, low(), high());
}

void Slider::setValue(float v) {
    // std::clamp would let a NaN through.
    if (std::isnan(v)) v = minValue;
    if (wholeNumbers) v = std::round(v);
    value_ = std::clamp(v, low(), high());
}

float Slider::normalizedValue() const {
    float span = maxValue - minValue;
    if (span == 0) return 0;
    // Also holds for a reversed range: from 10 to 0, a value of 4 gives -6 / -10 = 0.6.
    return std::clamp((value() - minValue) / span, 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) {
    if (std::isnan(t)) t = 0;
    setValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

}  // namespace platform
