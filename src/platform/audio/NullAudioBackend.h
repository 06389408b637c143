#pragma once
// A backend that plays nothing and records what it was asked to do, in order, for tests
// and headless runs.
//
// Clip lengths are unknown unless given with setClipLength; a clip without a length plays
// until it is stopped. A clip with a length that does not loop ends after that much wall
// time of updates: an End event is recorded and its source stops playing.
#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace platform {

class NullAudioBackend : public AudioBackend {
  public:
    enum class Action { Start, Stop, End };
    struct Event {
        Action action;
        std::string clip;
        std::string object;  // the source's object name
        bool operator==(const Event&) const = default;
    };

    void start(AudioSource& source) override;
    void stop(AudioSource& source) override;
    void update(float wallDeltaTime) override;

    void setClipLength(const std::string& clip, float seconds) { lengths_[clip] = seconds; }

    const std::vector<Event>& events() const { return events_; }
    // The events as "start <clip>", "stop <clip>", "end <clip>".
    std::vector<std::string> lines() const;
    void clear() { events_.clear(); }
    // Clips playing now, in the order they started.
    std::vector<std::string> playingClips() const;

  private:
    struct Playing {
        AudioSource* source;
        float time;
    };
    void record(Action action, const AudioSource& source);
    void forget(const AudioSource& source);

    std::vector<Event> events_;
    std::vector<Playing> playing_;
    std::map<std::string, float> lengths_;
};

}  // namespace platform
