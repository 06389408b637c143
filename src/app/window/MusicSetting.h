#pragma once
// The game's music in the window: the synthesised loop "Music" plays quietly under the race's
// sounds on a kept-alive sound source (so it carries on across scene loads), unless the
// player turned it off on the pause overlay. The setting is saved as the int "MusicOff"
// (1: off; never written reads as 0, so music plays on a fresh save). Headless runs have no
// music and never write the key.
#include "game/SavedKeys.h"
#include "platform/core/World.h"
#include "platform/window/WindowRunner.h"

namespace app::window {

struct MusicSetting {
    static constexpr const char* kKey = game::keys::kMusicOff;
    static constexpr const char* kClip = "Music";
    static constexpr const char* kObject = "Music";
    static constexpr float kVolume = 0.7f;  // of the clip, itself made quiet (ClipSynth::kMusicPeak)

    // Makes the music's kept-alive source and starts it when the setting says so.
    static void start(platform::World& world);
    static bool on();
    // Saves the setting and starts or stops the music.
    static void set(platform::World& world, bool on);
    // The pause overlay's "Music" toggle.
    static platform::window::WindowOptions::PauseToggle toggle();
};

}  // namespace app::window
