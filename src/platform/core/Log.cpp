#include "platform/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace platform {

namespace {
bool gStderr = true;
bool gStderrInfo = false;
int gNextToken = 1;
std::optional<std::string> gFileFailure;  // the first log file write that failed

// A C1 control (U+0080 to U+009F) written in UTF-8 starts at line[i]: terminals act on those
// as they do on ESC (U+009B is CSI).
bool c1At(std::string_view line, size_t i) {
    return static_cast<unsigned char>(line[i]) == 0xC2 && i + 1 < line.size() &&
           (static_cast<unsigned char>(line[i + 1]) & 0xE0) == 0x80;
}

// Every call is one line: a control character inside (a newline, a NUL, an escape code from
// outside text, a C1 control) is written as \n or \xNN, so it can neither split the line, cut
// it short nor reach the terminal.
std::string oneLine(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b != 0x7F && !c1At(line, i)) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else {
            const size_t bytes = c1At(line, i) ? 2 : 1;
            for (size_t k = 0; k < bytes; ++k) {
                char buf[5];
                std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(line[i + k]));
                out += buf;
            }
            i += bytes - 1;
        }
    }
    return out;
}

bool clean(std::string_view line) {
    for (size_t i = 0; i < line.size(); ++i)
        if (static_cast<unsigned char>(line[i]) < 0x20 || line[i] == 0x7F || c1At(line, i)) return false;
    return true;
}
}  // namespace

std::vector<Log::Entry>& Log::sinks() {
    static std::vector<Entry> s;
    return s;
}

void Log::info(std::string_view line) {
    write(LogKind::Info, line);
}
void Log::error(std::string_view line) {
    write(LogKind::Error, line);
}

void Log::write(LogKind kind, std::string_view line) {
    std::string escaped;
    if (!clean(line)) line = escaped = oneLine(line);
    if (gStderr && (kind == LogKind::Error || gStderrInfo)) {
        std::fprintf(stderr, "%s%.*s\n", kind == LogKind::Error ? "error: " : "",
                     static_cast<int>(line.size()), line.data());
    }
    for (auto& e : sinks()) e.sink(kind, line);
}

int Log::addSink(Sink sink) {
    int token = gNextToken++;
    sinks().push_back({token, std::move(sink)});
    return token;
}

void Log::removeSink(int token) {
    auto& s = sinks();
    for (auto it = s.begin(); it != s.end(); ++it) {
        if (it->token == token) {
            s.erase(it);
            return;
        }
    }
}

bool Log::addFileSink(const std::string& path) {
    std::shared_ptr<FILE> f(std::fopen(path.c_str(), "a"), [](FILE* p) {
        if (p) std::fclose(p);
    });
    if (!f) {
        error("cannot open log file " + path);
        return false;
    }
    addSink([f, path](LogKind kind, std::string_view line) {
        // Flushed line by line, so a crash keeps every line before it; the first failure is
        // kept for fileFailure() (a sink cannot write its own failure to itself).
        bool ok = std::fprintf(f.get(), "%s%.*s\n", kind == LogKind::Error ? "error: " : "",
                               static_cast<int>(line.size()), line.data()) >= 0;
        ok = std::fflush(f.get()) == 0 && ok;
        if (!ok && !gFileFailure) gFileFailure = path + " (" + std::strerror(errno) + ")";
    });
    return true;
}

std::optional<std::string> Log::fileFailure() {
    return gFileFailure;
}

void Log::setStderr(bool on) {
    gStderr = on;
}

void Log::setStderrInfo(bool on) {
    gStderrInfo = on;
}

LogCapture::LogCapture() {
    token_ = Log::addSink([this](LogKind kind, std::string_view line) {
        lines_.emplace_back(line);
        kinds_.push_back(kind);
    });
}

LogCapture::~LogCapture() {
    Log::removeSink(token_);
}

std::vector<std::string> LogCapture::errors() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < lines_.size(); ++i)
        if (kinds_[i] == LogKind::Error) out.push_back(lines_[i]);
    return out;
}

bool LogCapture::contains(std::string_view fragment) const {
    return count(fragment) > 0;
}

int LogCapture::count(std::string_view fragment) const {
    int n = 0;
    for (auto& l : lines_)
        if (l.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace platform
