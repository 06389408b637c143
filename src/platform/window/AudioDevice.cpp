/*
 * Connects the mixer to SDL: open() makes it the audio backend and starts a device whose callback
 * pulls samples from it. The flags record which steps succeeded, so close() undoes just those and
 * can be called repeatedly.
 */
#include "platform/window/AudioDevice.h"

#include <string>

#include "platform/core/Log.h"

namespace platform::window {

void AudioDevice::callback(void* self, Uint8* stream, int bytes) {
    auto* device = static_cast<AudioDevice*>(self);
    // A stereo float frame takes 8 bytes, so 8192 bytes are 1024 frames.
    device->mixer_.mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

bool AudioDevice::open() {
    // Done before the device is tried, so the mixer receives sounds even when none can be heard.
    if (!backendSet_) {
        platform::setAudioBackend(&mixer_);
        backendSet_ = true;
    }
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        platform::Log::error(std::string("audio: no audio device (") + SDL_GetError() +
                             "); the game plays silently");
        return false;
    }
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = Clip::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    // Frames per callback, about 23 ms at 44100 Hz.
    want.samples = 1024;
    want.callback = &AudioDevice::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The final 0 allows no format changes: SDL converts if needed, and the callback gets the
    // format asked for.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        platform::Log::error(std::string("audio: no audio device (") + SDL_GetError() +
                             "); the game plays silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
        return false;
    }
    platform::Log::info(std::string("audio: playing through ") + SDL_GetCurrentAudioDriver());
    // SDL opens devices paused.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioDevice::setPaused(bool paused) {
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void AudioDevice::close() {
    if (device_) {
        // Comes first, because once it returns the callback no longer runs and can't reach the
        // mixer.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }
    if (backendSet_) {
        // Sources still playing now talk to the silent default, not to a mixer that goes.
        if (&platform::audioBackend() == &mixer_) platform::setAudioBackend(nullptr);
        backendSet_ = false;
    }
}

}  // namespace platform::window
