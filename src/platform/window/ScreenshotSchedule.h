#pragma once
// When a window's screenshot (WindowOptions::screenshot and its moment) is taken, and how a
// pending one holds the end of the run. The desktop window (WindowRunner.cpp) and the page
// (browser/BrowserRunner.cpp) both ask it after drawing each frame, so a shot shows the same
// frame on both; where the picture goes is theirs (a file, a download).
//
//   ScreenshotSchedule shot(options);
//   ... draw the frame ...
//   if (shot.due(world, input)) shot.taken(writePng(*options.screenshot, w, h, pixels), name);
//   ... show it ...
//   if (shot.mayEnd(world)) ...                   // the quit time is past and no shot holds it
//   if (auto why = shot.missed()) Log::error(*why);  // at the end
//
// A shot is tried once: a picture that cannot be written is one error line, not one a frame.
#include <optional>
#include <string>

#include "platform/core/World.h"
#include "platform/window/InputRouter.h"
#include "platform/window/WindowRunner.h"

namespace platform::window {

class ScreenshotSchedule {
  public:
    // Seconds (unscaled: frames of a repeatable capture count whatever the machine's speed) a
    // screenshot waiting for its moment may hold the end past the quit time.
    static constexpr double kPatience = 60;

    // Keeps a reference to `options`, which must outlive it.
    explicit ScreenshotSchedule(const WindowOptions& options) : options_(options) {}

    // Whether the frame just drawn is the shot: a shot is asked for and not yet tried, game
    // time has reached its moment and the moment's own test (screenshotWhen) holds. A shot of
    // the paused game pauses it instead (as the pause button does) and the next, paused,
    // frame is the shot.
    bool due(platform::World& world, InputRouter& input);
    // The shot was tried; when `written`, the line "window: wrote the screenshot NAME" is
    // logged (the writer logs its own error line when not).
    void taken(bool written, const std::string& name);

    bool written() const { return written_; }
    bool failed() const { return tried_ && !written_; }

    // After a frame: whether the run may end now at the quit time (--quit-after). A shot that
    // waits for a moment game time cannot name (screenshotWhen, screenshotPaused) holds the
    // end until it is taken, and not for ever: a minute of unscaled time past the quit time.
    bool mayEnd(const platform::World& world);

    // At the end: the error line's text when a shot was asked for and the run ended before
    // its moment; none when it was taken or tried (a failed write has said so already).
    std::optional<std::string> missed() const;

  private:
    const WindowOptions& options_;
    bool tried_ = false;
    bool written_ = false;
    std::optional<double> quitSince_;  // unscaled time at which the quit time was reached
};

}  // namespace platform::window
