/*
 * Tracks in one flag whether a source plays, and forwards starts and stops to whichever backend is
 * current at that moment.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace platform {

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::info("audio: " + gameObject().name + " cannot play \"" + clip + "\": hidden or disabled");
        return;
    }
    if (clip.empty()) {
        Log::info("audio: " + gameObject().name + " has no clip to play");
        return;
    }
    world().system<AudioSystem>();  // the backend is updated once a frame from now on
    // Set before the backend call, so isPlaying() is already true inside start().
    playing_ = true;
    audioBackend().start(*this);
}

void AudioSource::Stop() {
    // A stop after the clip's own end, or OnDisable on a silent source, sends the backend nothing.
    if (!playing_) return;
    playing_ = false;
    audioBackend().stop(*this);
}

void AudioSource::clipEnded() {
    if (!loop) playing_ = false;
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace platform
