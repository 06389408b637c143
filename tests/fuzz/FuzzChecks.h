#pragma once
// What every fuzzer checks besides "no crash, no sanitizer report": text the game would put in
// front of a player or a terminal (fault lines, log lines, command-line errors) is one line of
// printable characters, whatever bytes the input held. A failed check aborts with the line, so
// libFuzzer keeps the input that caused it.
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"

namespace fuzz {

// True when `line` holds no control character (C0, DEL, or the UTF-8 C1 controls) that a
// terminal would act on.
inline bool printableLine(std::string_view line) {
    for (size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c < 0x20 || c == 0x7f) return false;
        if (c == 0xc2 && i + 1 < line.size()) {
            const auto next = static_cast<unsigned char>(line[i + 1]);
            if (next >= 0x80 && next <= 0x9f) return false;
        }
    }
    return true;
}

[[noreturn]] inline void fail(const char* what, std::string_view line) {
    std::fprintf(stderr, "fuzz check failed: %s: %.*s\n", what, static_cast<int>(line.size()), line.data());
    std::abort();
}

inline void expectPrintable(std::string_view line, const char* what) {
    if (!printableLine(line)) fail(what, line);
}

inline void expectPrintable(const std::vector<std::string>& lines, const char* what) {
    for (const std::string& l : lines) expectPrintable(l, what);
}

inline void expect(bool ok, const char* what, std::string_view detail = {}) {
    if (!ok) fail(what, detail);
}

// Keeps the log off stderr (a fuzzer runs millions of inputs) and checks every line it gets.
class QuietLog {
  public:
    QuietLog() {
        platform::Log::setStderr(false);
        token_ = platform::Log::addSink(
            [](platform::LogKind, std::string_view line) { expectPrintable(line, "log line"); });
    }
    ~QuietLog() { platform::Log::removeSink(token_); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

  private:
    int token_;
};

}  // namespace fuzz
