#pragma once
// A progress slider: a value within [minValue, maxValue], drawn as a filled bar.
//
// setValue clamps into the range at the moment of the write (a NaN write gives minValue),
// and value() reads clamped into the current range, so lowering maxValue later also lowers
// the value read; raising it does not bring back a value that was clamped when written.
// A range given upside down (minValue > maxValue) is read as [maxValue, minValue].
//
// The window draws a track with the value's share filled in `fillColor`, from the left
// (LeftToRight) or from the bottom (BottomToTop).
#include "platform/core/Component.h"
#include "platform/math/Vec.h"

namespace platform {

class Slider : public Component {
  public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;  // values are rounded to whole numbers when written
    enum class Direction { LeftToRight, BottomToTop };
    Direction direction = Direction::LeftToRight;
    Color fillColor{0.35f, 0.85f, 0.4f, 1};

    float value() const;
    void setValue(float v);
    // The value as a fraction of the range, 0..1 (0 for an empty range).
    float normalizedValue() const;
    void setNormalizedValue(float t);

  private:
    float low() const;
    float high() const;
    float value_ = 0;
};

}  // namespace platform
