#pragma once
// The browser's sound output the mixer plays through: a Web Audio context at the clips' rate
// whose processing node asks the mixer for each block of stereo samples, on the page's one
// thread, between frames.
//
// Browsers let a page start sound only after the person touched, clicked or typed on it: the
// context is made at once but starts (resume) with the first such input; until then, and
// while the page is hidden, the mixer is not heard. Without Web Audio one log line says so
// and the game plays silently. While open, the mixer is the current AudioBackend.
#include "platform/window/AudioMixer.h"

namespace platform::window {

class BrowserAudio {
  public:
    explicit BrowserAudio(AudioMixer& mixer) : mixer_(mixer) {}
    ~BrowserAudio() { close(); }
    BrowserAudio(const BrowserAudio&) = delete;
    BrowserAudio& operator=(const BrowserAudio&) = delete;

    // Makes the mixer the current backend and the Web Audio context; true when the browser has one.
    bool open();
    void close();
    // Starts or resumes the sound (after the person's first input; when the page is shown).
    void resume();
    // Holds the sound (the page is hidden).
    void suspend();
    bool running() const;

    // The block the processing node asks for: `frames` stereo frames, interleaved.
    void fill(float* out, int frames) { mixer_.mix(out, frames); }

  private:
    AudioMixer& mixer_;
    bool open_ = false;
    bool backendSet_ = false;
};

}  // namespace platform::window
