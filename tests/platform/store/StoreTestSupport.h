#pragma once
// Helpers for the store tests: a scratch folder removed afterwards, whole-file reads and
// writes, and a pinned wall clock (the store's retry schedule and the names of moved-aside
// files follow platform::Clock).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/Clock.h"

namespace storetest {

namespace fs = std::filesystem;

class ScratchDir {
  public:
    ScratchDir() {
        std::string tmpl = (fs::temp_directory_path() / "racer-store-XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        if (!mkdtemp(buf.data())) ADD_FAILURE() << "mkdtemp failed";
        path_ = buf.data();
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string file(const std::string& name) const { return (path_ / name).string(); }
    const fs::path& path() const { return path_; }

    // Names in the folder that start with `prefix`.
    std::vector<std::string> namesStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(path_)) {
            std::string n = e.path().filename().string();
            if (n.rfind(prefix, 0) == 0) out.push_back(n);
        }
        return out;
    }

  private:
    fs::path path_;
};

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Pins platform::Clock for the test's lifetime; advance() moves it on.
class PinnedClock {
  public:
    explicit PinnedClock(platform::Clock::TimePoint start = platform::Clock::TimePoint(
                             std::chrono::seconds(1798054200)))  // 2026-12-23 19:30:00 UTC
        : now_(start) {
        platform::Clock::pin(now_);
    }
    ~PinnedClock() { platform::Clock::unpin(); }
    PinnedClock(const PinnedClock&) = delete;
    PinnedClock& operator=(const PinnedClock&) = delete;

    void advance(std::chrono::milliseconds d) {
        now_ += d;
        platform::Clock::pin(now_);
    }
    platform::Clock::TimePoint now() const { return now_; }

  private:
    platform::Clock::TimePoint now_;
};

}  // namespace storetest
