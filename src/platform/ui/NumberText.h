#pragma once
// Numbers as the labels show them.
//
//   toText(int)      plain decimal: "600", "-20".
//   toText(float)    the float rounded to 7 significant digits, trailing zeros and a trailing
//                    point dropped, '.' as the separator: "600", "0.1", "125.7", "599.9999".
//                    Values whose rounded magnitude is 1e7 or more, or below 1e-4, take the
//                    scientific form: mantissa as above, then "E", the exponent's sign and at
//                    least two exponent digits: "1E+07", "1.5E-05", "-2.5E+12". Zero (either
//                    sign) is "0"; a NaN is "NaN"; infinities are "Infinity" and "-Infinity".
//   toTextF0(float)  the nearest whole number, halves away from zero, never "-0":
//                    2.5 → "3", -2.5 → "-3", -0.4 → "0". NaN and infinities as above.
#include <string>

namespace platform {

std::string toText(int value);
std::string toText(float value);
// A double would silently pick the float or the int form; say which one is meant.
std::string toText(double value) = delete;
std::string toTextF0(float value);

}  // namespace platform
