#include "platform/core/Printable.h"

#include <cstdint>
#include <cstdio>

namespace platform {

namespace {

// The length of the well-formed UTF-8 sequence at the start of `s` and its code point; 0 when
// the bytes are not one (overlong forms, surrogates and values past U+10FFFF included).
size_t utf8Sequence(std::string_view s, char32_t& cp) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(0);
    size_t n;
    char32_t min;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2, cp = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3, cp = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (s.size() < n) return 0;
    for (size_t i = 1; i < n; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

// Code points a terminal or a log viewer acts on instead of showing: C1 controls, line and
// paragraph separators, and the marks that reorder text around them.
bool invisibleControl(char32_t cp) {
    return (cp >= 0x80 && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 || (cp >= 0x202A && cp <= 0x202E) ||
           (cp >= 0x2066 && cp <= 0x2069) || cp == 0x200E || cp == 0x200F || cp == 0x061C || cp == 0xFEFF;
}

void escapeByte(std::string& out, unsigned char b) {
    switch (b) {
        case '\n':
            out += "\\n";
            return;
        case '\t':
            out += "\\t";
            return;
        case '\r':
            out += "\\r";
            return;
        default: {
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\x%02X", b);
            out += buf;
        }
    }
}

}  // namespace

std::string printable(std::string_view text, size_t maxChars) {
    std::string out;
    size_t chars = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (chars == maxChars) {
            out += "...";
            break;
        }
        const unsigned char b = static_cast<unsigned char>(text[i]);
        char32_t cp = 0;
        const size_t n = b >= 0x80 ? utf8Sequence(text.substr(i), cp) : 0;
        if (b >= 0x20 && b < 0x7F) {
            if (b == '\\') out += '\\';
            out += static_cast<char>(b);
            ++i;
        } else if (n > 0 && !invisibleControl(cp)) {
            out.append(text.substr(i, n));
            i += n;
        } else if (n > 0) {
            // A control written in UTF-8: each of its bytes is escaped, one character on screen.
            for (size_t k = 0; k < n; ++k) escapeByte(out, static_cast<unsigned char>(text[i + k]));
            i += n;
        } else {
            escapeByte(out, b);
            ++i;
        }
        ++chars;
    }
    return out;
}

std::string quoted(std::string_view text, size_t maxChars) {
    std::string out = "'";
    out += printable(text, maxChars);
    out += '\'';
    return out;
}

}  // namespace platform
