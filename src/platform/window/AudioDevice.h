#pragma once
// The SDL audio device the mixer plays through. Opening never fails the game: without a
// device (no sound server, no card, SDL_AUDIODRIVER=dummy on a build machine) one log line
// says so and the mixer simply is not heard. While open, the mixer is the current
// AudioBackend; closing hands back to the silent default.
#include <SDL.h>

#include "platform/window/AudioMixer.h"

namespace platform::window {

class AudioDevice {
  public:
    explicit AudioDevice(AudioMixer& mixer) : mixer_(mixer) {}
    ~AudioDevice() { close(); }
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Makes the mixer the current backend and starts the device if there is one; true when
    // sound is heard.
    bool open();
    void close();
    bool audible() const { return device_ != 0; }
    // Holds the output (a paused game is silent and its audio thread idle) or lets it go on.
    void setPaused(bool paused);

  private:
    static void callback(void* self, Uint8* stream, int bytes);

    AudioMixer& mixer_;
    SDL_AudioDeviceID device_ = 0;
    bool backendSet_ = false;
    bool subsystem_ = false;
};

}  // namespace platform::window
