#include "platform/ui/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

constexpr int kSignificantDigits = 7;
constexpr int kLargestFixedExponent = 6;    // 9999999 is still written out
constexpr int kSmallestFixedExponent = -4;  // 0.0001 is still written out

std::string nonFinite(float v) {
    if (std::isnan(v)) return "NaN";
    return v > 0 ? "Infinity" : "-Infinity";
}

void dropTrailingZeros(std::string& digits) {
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

}  // namespace

std::string toText(int value) {
    return std::to_string(value);
}

std::string toText(float value) {
    if (!std::isfinite(value)) return nonFinite(value);
    if (value == 0) return "0";

    // "d.dddddde±x": the seven significant digits after rounding, and the exponent of the
    // rounded value (so 9999999.5 becomes 1.000000e+07).
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*e", kSignificantDigits - 1, static_cast<double>(std::fabs(value)));
    std::string mantissa(buf, buf + kSignificantDigits + 1);  // "d.dddddd"
    int exponent = std::atoi(buf + kSignificantDigits + 2);
    std::string digits = mantissa.substr(0, 1) + mantissa.substr(2);  // "ddddddd"
    dropTrailingZeros(digits);

    std::string out = value < 0 ? "-" : "";
    if (exponent > kLargestFixedExponent || exponent < kSmallestFixedExponent) {
        out += digits.substr(0, 1);
        // Appended piecewise: GCC 12 at -O3 warns falsely (-Wrestrict) on "." + std::string.
        if (digits.size() > 1) out.append(".").append(digits, 1);
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return out + exp;
    }
    if (exponent < 0) return out + "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    size_t whole = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= whole) return out + digits + std::string(whole - digits.size(), '0');
    return out + digits.substr(0, whole) + "." + digits.substr(whole);
}

std::string toTextF0(float value) {
    if (!std::isfinite(value)) return nonFinite(value);
    double r = std::round(static_cast<double>(value));  // halves away from zero
    if (r == 0) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", r);
    return buf;
}

}  // namespace platform
