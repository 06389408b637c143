#pragma once
// A picture on the canvas: a named sprite tinted by a colour, drawn inside the rect.
//
// `fillAmount` is the drawn fraction of the picture, kept in 0..1 on every write (a NaN
// write reads as 0), so progress code can assign any ratio: `bar.fillAmount = d / total;`.
// The fill grows from the left (Horizontal), from the bottom (Vertical) or clockwise from
// the top (Radial360).
#include <string>

#include "platform/core/Component.h"
#include "platform/math/Vec.h"

namespace platform {

class Image : public Component {
  public:
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    // A float that stays within 0..1.
    class Fraction {
      public:
        Fraction(float v = 1) : value_(clamp(v)) {}  // implicit: reads and writes like a float
        Fraction& operator=(float v) {
            value_ = clamp(v);
            return *this;
        }
        Fraction& operator+=(float d) { return *this = value_ + d; }
        Fraction& operator-=(float d) { return *this = value_ - d; }
        operator float() const { return value_; }
        float value() const { return value_; }

      private:
        static float clamp(float v);
        float value_;
    };

    std::string sprite;
    Color color{1, 1, 1, 1};
    Fraction fillAmount = 1;
    FillMethod fillMethod = FillMethod::Horizontal;

    Image() = default;
    explicit Image(std::string spriteName) : sprite(std::move(spriteName)) {}
};

}  // namespace platform
