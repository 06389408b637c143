#pragma once
// Outside text (a file's contents, a command-line value, a path) made safe to put in a log or
// error line: the line stays one line, the terminal sees no control codes, and a huge value
// cannot flood it.
//
// Printable ASCII and well-formed UTF-8 letters pass as they are; control characters (NUL,
// newline, escape, the C1 controls), the line and paragraph separators, the direction
// overrides and bytes that are not UTF-8 are written as \n, \t, \r or \xNN, and a backslash as
// "\\", so the text can be read back unambiguously. Beyond `maxChars` characters the rest is
// dropped and "..." marks the cut.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace platform {

inline constexpr size_t kPrintableMaxChars = 80;

std::string printable(std::string_view text, size_t maxChars = kPrintableMaxChars);
// printable() between single quotes: the form fault lines quote a value in.
std::string quoted(std::string_view text, size_t maxChars = kPrintableMaxChars);

// The bytes of `text` as unsigned values (0 to 255), for code that classifies them:
// `for (unsigned char c : bytesOf(text))`.
inline std::span<const unsigned char> bytesOf(std::string_view text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

}  // namespace platform
