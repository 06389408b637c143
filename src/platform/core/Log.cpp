#include "platform/core/Log.h"

#include <cstdio>
#include <memory>

namespace platform {

namespace {
bool gStderr = true;
bool gStderrInfo = false;
int gNextToken = 1;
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
    addSink([f](LogKind kind, std::string_view line) {
        std::fprintf(f.get(), "%s%.*s\n", kind == LogKind::Error ? "error: " : "",
                     static_cast<int>(line.size()), line.data());
        std::fflush(f.get());
    });
    return true;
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
