#pragma once
// The window's sound output: an AudioBackend that mixes the playing sources' clips, asked of
// its ClipSource by name, into the SDL audio device's stream.
//
// start / stop / update come from the frame thread; mix() runs on the device's audio thread
// (or in tests). They share the list of voices under one lock held only while copying a few
// numbers or summing one buffer. update() copies each source's volume into its voice and,
// for a one-shot that has played out, removes the voice and reports AudioSource::clipEnded on
// the frame thread, as the backend contract asks. Clips are asked for on first use and kept
// for the process; a clip name the source does not know plays nothing, with one log
// line per name.
//
// The mix is stereo float: every clip plays in the middle, summed and then softly limited so
// several engines at once never clip harshly. While a one-shot plays (a jingle, a cue, a
// click) the loops are ducked to kDuck, so it stands out over the engines and the music.
// play() starts a one-shot by name with no source behind it (the window's button click).
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/window/AudioClip.h"

namespace platform::window {

class AudioMixer : public platform::AudioBackend {
  public:
    explicit AudioMixer(ClipSource source) : source_(std::move(source)) {}

    float masterVolume = 0.8f;
    static constexpr float kDuck = 0.5f;

    void start(platform::AudioSource& source) override;
    void stop(platform::AudioSource& source) override;
    void update(float wallDeltaTime) override;
    // Plays a clip once, at `volume`, with no sound source behind it.
    void play(const std::string& clipName, float volume = 1);

    // Fills `frames` stereo frames (2 × frames floats).
    void mix(float* out, int frames);

    // The clips of the voices playing now (frame thread).
    std::vector<std::string> playing() const;
    // The clip of a name, made on first use; none for unknown names.
    const Clip* clip(const std::string& name);

  private:
    struct Voice {
        platform::AudioSource* source;  // none for a one-shot started by play()
        std::string name;
        const Clip* clip;
        size_t position = 0;
        float volume = 1;
        bool loop = true;
        bool ended = false;
    };

    ClipSource source_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::map<std::string, std::unique_ptr<Clip>> clips_;  // frame thread only
    std::set<std::string> unknown_;
    float duck_ = 1;  // the loops' gain now, easing towards 1 or kDuck (audio thread)
};

}  // namespace platform::window
