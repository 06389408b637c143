/*
 * Decides frame by frame whether to take the single screenshot and whether the run may end, from
 * the window options and the world's clocks. taken() sets the flag that stops due() for good, even
 * when the write failed, and mayEnd() and missed() read the same flag.
 */
#include "platform/window/ScreenshotSchedule.h"

#include "platform/core/Log.h"

namespace platform::window {

bool ScreenshotSchedule::due(platform::World& world, InputRouter& input) {
    if (!options_.screenshot || tried_ || world.time().time < options_.screenshotAfter) return false;
    // Asked again on the paused frame, so the test must still hold then.
    if (options_.screenshotWhen && !options_.screenshotWhen(world)) return false;
    if (options_.screenshotPaused && !input.paused()) {
        input.pause(world, "the screenshot");  // the next, paused, frame is the shot
        return false;
    }
    return true;
}

void ScreenshotSchedule::taken(bool written, const std::string& name) {
    tried_ = true;
    written_ = written;
    if (written) platform::Log::info("window: wrote the screenshot " + name);
}

bool ScreenshotSchedule::mayEnd(const platform::World& world) {
    if (!options_.quitAfter || world.time().time < *options_.quitAfter) return false;
    // Latched on the first call past the quit time: if unscaled time is 40 then, a pending shot
    // holds the end until 100.
    if (!quitSince_) quitSince_ = world.time().unscaledTime;
    const bool waitsForMoment = options_.screenshotWhen || options_.screenshotPaused;
    const bool pending = options_.screenshot && !tried_ && waitsForMoment &&
                         world.time().unscaledTime - *quitSince_ < kPatience;
    return !pending;
}

std::optional<std::string> ScreenshotSchedule::missed() const {
    if (!options_.screenshot || tried_) return std::nullopt;
    return "window: the run ended before " + std::to_string(options_.screenshotAfter) + " s of game time" +
           (options_.screenshotWhen ? " and the moment it waited for" : "") +
           ", so no screenshot was written";
}

}  // namespace platform::window
