#pragma once
// A sound source: a named clip that starts and stops.
//
// Play() starts the clip from its beginning through the current AudioBackend (again from the
// beginning if it plays already); Stop() stops it. A source only plays while it is enabled
// and its object shown: Play() on a hidden or disabled source, or one without a clip, does
// nothing but write one log line, and hiding, disabling or destroying a playing source
// stops it. With `playOnAwake` the clip starts each time the source becomes enabled and
// shown. A clip that does not loop stops by itself when the backend reports its end.
// `volume` (0..1) is read by the backend while the clip plays.
#include <string>

#include "platform/core/Component.h"

namespace platform {

class AudioSource : public Component {
  public:
    std::string clip;
    bool loop = true;
    bool playOnAwake = false;
    float volume = 1;

    AudioSource() = default;
    explicit AudioSource(std::string clipName) : clip(std::move(clipName)) {}
    // A copy starts silent.
    AudioSource(const AudioSource& o)
        : Component(o), clip(o.clip), loop(o.loop), playOnAwake(o.playOnAwake), volume(o.volume) {}

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }

    // From the backend's update: a clip that does not loop has played out.
    void clipEnded();

    void OnEnable() override;
    void OnDisable() override;

  private:
    bool playing_ = false;
};

}  // namespace platform
