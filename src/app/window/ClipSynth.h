#pragma once
// Every sound of the game, synthesised in code (there are no sound files): mono float
// samples at Clip::kSampleRate, made the same way on every run. make() is the window's
// ClipSource.
//
//   loops      "FootStep", "CarSound", "HelicopterSound", "BoatSound", "SnowMobileSound",
//              "BikeSound", "DrillSound", "WindSound", "CardShuffle", "Music"
//   one-shots  "SuccessSound" (a rising jingle), "BaloonSound" (a pop), "Click" (a button),
//              "StallCue" (the racer stands still), "SwitchSound" (a form switch)
//
// A loop's end runs into its start without a click: periodic sounds hold whole periods and
// noisy ones are cross-faded over their seam. Peaks stay within kPeak; the loops within
// kLoopPeak and the music within kMusicPeak, so the jingle and the cues stand out over the
// engines and the music stays under them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/AudioClip.h"

namespace app::window {

using platform::window::Clip;

struct ClipSynth {
    static constexpr float kPeak = 0.6f;
    static constexpr float kLoopPeak = kPeak * 0.45f;
    static constexpr float kMusicPeak = kPeak * 0.2f;

    // None for a name that is not one of the game's sounds.
    static std::optional<Clip> make(std::string_view name);
    static const std::vector<std::string>& names();
};

}  // namespace app::window
