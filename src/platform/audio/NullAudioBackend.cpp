/*
 * Simulates playback with a list of playing sources and their elapsed times, and logs starts,
 * stops and ends as events. start and stop edit the list at once, while update advances the times
 * and ends the clips that have run out. Events copy the clip and object names, so they stay
 * readable after a source is gone.
 */
#include "platform/audio/NullAudioBackend.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

namespace platform {

void NullAudioBackend::record(Action action, const AudioSource& source) {
    events_.push_back({action, source.clip, source.gameObject().name});
}

void NullAudioBackend::forget(const AudioSource& source) {
    playing_.erase(std::remove_if(playing_.begin(), playing_.end(),
                                  [&](const Playing& p) { return p.source == &source; }),
                   playing_.end());
}

void NullAudioBackend::start(AudioSource& source) {
    record(Action::Start, source);
    forget(source);  // a restart plays from the beginning
    playing_.push_back({&source, 0});
}

void NullAudioBackend::stop(AudioSource& source) {
    record(Action::Stop, source);
    forget(source);
}

void NullAudioBackend::update(float dt) {
    // Ended sources are collected first because forget() erases from playing_, which would
    // invalidate the loop over it.
    std::vector<AudioSource*> ended;
    for (Playing& p : playing_) {
        p.time += dt;
        if (p.source->loop) continue;
        auto len = lengths_.find(p.source->clip);
        // With a length of 1 and updates of 0.4, the time reaches 0.4, 0.8 and 1.2, so the clip
        // ends on the third update.
        if (len != lengths_.end() && p.time >= len->second) ended.push_back(p.source);
    }
    for (AudioSource* s : ended) {
        record(Action::End, *s);
        forget(*s);
        s->clipEnded();
    }
}

std::vector<std::string> NullAudioBackend::lines() const {
    std::vector<std::string> out;
    for (const Event& e : events_) {
        const char* verb =
            e.action == Action::Start ? "start " : (e.action == Action::Stop ? "stop " : "end ");
        out.push_back(verb + e.clip);
    }
    return out;
}

std::vector<std::string> NullAudioBackend::playingClips() const {
    std::vector<std::string> out;
    for (const Playing& p : playing_) out.push_back(p.source->clip);
    return out;
}

}  // namespace platform
