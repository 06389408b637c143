#pragma once
// A private X display for tests and benchmarks of the window: starts Xvfb on a free display
// number (Xvfb picks it and reports it through -displayfd, so parallel runs never collide),
// points DISPLAY at it for this process and its children, and stops it again.
//
//   app::window::VirtualDisplay& display = app::window::VirtualDisplay::shared();
//   if (!display.running()) GTEST_SKIP() << display.problem();
//
// Windows of one process share one display: SDL stays connected to the display it opened
// its first window on (see GameWindow), so a process that opens windows more than once uses
// shared(), started on first use and stopped when the process ends.
#include <sys/types.h>
#include <string>

namespace platform::window {

class VirtualDisplay {
  public:
    VirtualDisplay() = default;
    ~VirtualDisplay() { stop(); }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // The process's display, started (1280 x 1024) on the first call.
    static VirtualDisplay& shared();

    // Screen size and depth of the virtual display.
    bool start(int width = 1280, int height = 1024);
    void stop();
    bool running() const { return pid_ > 0; }
    // ":N" while running.
    const std::string& display() const { return display_; }
    // Why start() failed: Xvfb missing, or it did not come up.
    const std::string& problem() const { return problem_; }

    // The full path of a program on PATH, or empty.
    static std::string findProgram(const std::string& name);

  private:
    pid_t pid_ = -1;
    std::string display_;
    std::string previous_;
    bool hadPrevious_ = false;
    std::string problem_;
};

}  // namespace platform::window
