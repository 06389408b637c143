// Number to text, on every float and int the input's bytes make: the text is plain ASCII of
// the documented forms, reads back to the value within its seven significant digits, and the
// whole-number form is the value rounded with halves away from zero, never "-0".
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/FuzzChecks.h"
#include "platform/ui/NumberText.h"

namespace {

bool plainNumber(const std::string& s) {
    for (char c : s)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'E')) return false;
    return !s.empty();
}

void checkFloat(float v) {
    const std::string t = platform::toText(v);
    const std::string f0 = platform::toTextF0(v);
    if (std::isnan(v)) {
        fuzz::expect(t == "NaN" && f0 == "NaN", "NaN text", t);
        return;
    }
    if (std::isinf(v)) {
        const char* want = v > 0 ? "Infinity" : "-Infinity";
        fuzz::expect(t == want && f0 == want, "infinity text", t);
        return;
    }
    fuzz::expect(plainNumber(t), "float text not a plain number", t);
    fuzz::expect(t.size() <= 16, "float text too long", t);
    fuzz::expect(t.back() != '.' && t != "-0", "float text with a trailing point or -0", t);
    if (t.find('.') != std::string::npos && t.find('E') == std::string::npos)
        fuzz::expect(t.back() != '0', "float text with a trailing zero", t);
    const double back = std::strtod(t.c_str(), nullptr);
    const double exact = static_cast<double>(v);
    fuzz::expect(std::fabs(back - exact) <= 5e-7 * std::fabs(exact), "float text off by more than 7 digits",
                 t);
    const bool scientific = t.find('E') != std::string::npos;
    const double rounded = std::fabs(back);
    if (v != 0)
        fuzz::expect(scientific == (rounded >= 1e7 || rounded < 1e-4), "scientific form chosen wrongly", t);

    fuzz::expect(plainNumber(f0) && f0.find('.') == std::string::npos && f0 != "-0", "F0 text", f0);
    const double whole = std::round(exact);
    fuzz::expect(std::strtod(f0.c_str(), nullptr) == whole, "F0 not the nearest whole number", f0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (size_t at = 0; at + 4 <= size; at += 4) {
        float v;
        std::memcpy(&v, data + at, 4);
        checkFloat(v);
        int32_t i;
        std::memcpy(&i, data + at, 4);
        const std::string t = platform::toText(static_cast<int>(i));
        fuzz::expect(t == std::to_string(i), "int text", t);
    }
    return 0;
}
