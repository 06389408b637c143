// Numbers as labels show them: whole amounts without a point, seven significant digits,
// the scientific form only for very large and very small magnitudes, and F0 rounding.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "platform/ui/NumberText.h"

using platform::toText;
using platform::toTextF0;

namespace {

struct FloatCase {
    float value;
    const char* text;
};

void PrintTo(const FloatCase& c, std::ostream* os) {
    *os << c.value << " as \"" << c.text << '"';
}

class FloatToText : public testing::TestWithParam<FloatCase> {};

TEST_P(FloatToText, MatchesLabelForm) {
    EXPECT_EQ(toText(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Labels, FloatToText,
    testing::Values(FloatCase{600.0f, "600"}, FloatCase{2400.0f, "2400"}, FloatCase{100000.0f, "100000"},
                    FloatCase{0.1f, "0.1"}, FloatCase{125.7f, "125.7"}, FloatCase{599.9999f, "599.9999"},
                    FloatCase{600.5f, "600.5"}, FloatCase{-2.5f, "-2.5"}, FloatCase{-20.0f, "-20"},
                    FloatCase{1.0f / 3.0f, "0.3333333"}, FloatCase{2.0f / 3.0f, "0.6666667"},
                    FloatCase{0.0f, "0"}, FloatCase{-0.0f, "0"},
                    // The largest magnitudes still written out, and the first scientific ones.
                    FloatCase{9999999.0f, "9999999"}, FloatCase{1e7f, "1E+07"},
                    FloatCase{12345678.0f, "1.234568E+07"}, FloatCase{-2.5e12f, "-2.5E+12"},
                    FloatCase{1e20f, "1E+20"},
                    // Small magnitudes: 0.0001 is written out (the float lies just below it but
                    // rounds to it); anything that rounds below it is scientific.
                    FloatCase{0.0001f, "0.0001"}, FloatCase{0.00012f, "0.00012"}, FloatCase{1e-5f, "1E-05"},
                    FloatCase{1.5e-5f, "1.5E-05"}, FloatCase{9.999999e-5f, "9.999999E-05"},
                    FloatCase{-3e-7f, "-3E-07"}, FloatCase{1.401298e-45f, "1.401298E-45"},
                    FloatCase{std::numeric_limits<float>::quiet_NaN(), "NaN"},
                    FloatCase{std::numeric_limits<float>::infinity(), "Infinity"},
                    FloatCase{-std::numeric_limits<float>::infinity(), "-Infinity"}));

TEST(IntToText, PlainDecimal) {
    EXPECT_EQ(toText(600), "600");
    EXPECT_EQ(toText(-20), "-20");
    EXPECT_EQ(toText(0), "0");
    EXPECT_EQ(toText(INT_MIN), "-2147483648");
}

class FloatToTextF0 : public testing::TestWithParam<FloatCase> {};

TEST_P(FloatToTextF0, NearestWholeHalvesAwayFromZero) {
    EXPECT_EQ(toTextF0(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Labels, FloatToTextF0,
                         testing::Values(FloatCase{2.5f, "3"}, FloatCase{-2.5f, "-3"}, FloatCase{0.5f, "1"},
                                         FloatCase{-0.5f, "-1"}, FloatCase{1.49f, "1"}, FloatCase{3.5f, "4"},
                                         FloatCase{-0.4f, "0"}, FloatCase{-0.0f, "0"}, FloatCase{0.0f, "0"},
                                         FloatCase{599.9999f, "600"}, FloatCase{125.7f, "126"},
                                         FloatCase{1e10f, "10000000000"},
                                         FloatCase{std::numeric_limits<float>::quiet_NaN(), "NaN"},
                                         FloatCase{-std::numeric_limits<float>::infinity(), "-Infinity"}));

}  // namespace
