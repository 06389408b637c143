#pragma once
// The debug log: plain text lines, each either a message or an error. Lines go to every
// sink (tests add a capturing sink; --log FILE adds a file) and, on stderr, the errors; the
// messages reach stderr only when asked for (setStderrInfo, --log -), so a terminal shows a
// run's results and its faults, not the whole log. One call is one line: control characters in
// it are escaped (see Log.cpp).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogKind { Info, Error };

class Log {
  public:
    using Sink = std::function<void(LogKind, std::string_view line)>;

    static void info(std::string_view line);
    static void error(std::string_view line);
    static void write(LogKind kind, std::string_view line);

    // Returns a token for removeSink.
    static int addSink(Sink sink);
    static void removeSink(int token);
    static bool addFileSink(const std::string& path);  // false (and an error line) if unopenable
    // The log file and the reason, when a line could not be written to a file sink.
    static std::optional<std::string> fileFailure();
    static void setStderr(bool on);      // errors on stderr; on by default
    static void setStderrInfo(bool on);  // messages on stderr too; off by default

  private:
    struct Entry {
        int token;
        Sink sink;
    };
    static std::vector<Entry>& sinks();
};

// Collects lines while alive; for tests.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    std::vector<std::string> errors() const;
    bool contains(std::string_view fragment) const;
    int count(std::string_view fragment) const;
    void clear() {
        lines_.clear();
        kinds_.clear();
    }

  private:
    int token_;
    std::vector<std::string> lines_;
    std::vector<LogKind> kinds_;
};

}  // namespace platform
