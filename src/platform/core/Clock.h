#pragma once
// Wall-clock date and time. Tests can pin it.
#include <chrono>
#include <optional>

namespace platform {

class Clock {
  public:
    using TimePoint = std::chrono::system_clock::time_point;
    static TimePoint now() { return pinned().value_or(std::chrono::system_clock::now()); }
    static void pin(TimePoint t) { pinned() = t; }
    static void unpin() { pinned().reset(); }

  private:
    static std::optional<TimePoint>& pinned() {
        static std::optional<TimePoint> p;
        return p;
    }
};

}  // namespace platform
