#pragma once
// A particle effect: a named effect ("Sparks", "Smoke", ...) that plays or not. The game
// shows and hides effect objects; an effect with `playOnAwake` starts each time it becomes
// enabled and shown and stops when hidden. An effect that does not loop stops by itself
// after `duration` seconds of game time. The window draws playing effects; headless runs
// only keep the flag.
#include <string>

#include "platform/core/Component.h"

namespace platform {

class ParticleEffect : public Component {
  public:
    std::string effect;
    bool playOnAwake = true;
    bool loop = true;
    float duration = 1;  // seconds, for an effect that does not loop

    ParticleEffect() = default;
    explicit ParticleEffect(std::string name) : effect(std::move(name)) {}
    // A copy starts stopped.
    ParticleEffect(const ParticleEffect& o)
        : Component(o), effect(o.effect), playOnAwake(o.playOnAwake), loop(o.loop), duration(o.duration) {}

    // Starts from the beginning; nothing while hidden or disabled.
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    float playTime() const { return time_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    bool playing_ = false;
    float time_ = 0;
};

}  // namespace platform
