/*
 * Clamps fractions to 0..1; NaN is tested first, since both comparisons would let it through.
 */
#include "platform/ui/Image.h"

#include <cmath>

namespace platform {

float Image::Fraction::clamp(float v) {
    if (std::isnan(v)) return 0;
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

}  // namespace platform
