/*
 * Mixes named clips into stereo output through a list of voices, each holding a clip, a position
 * and a gain. start, stop, play and update change the list, while mix reads it from the audio
 * callback, so mutex_ guards it. mix only marks a finished voice as ended; the next update removes
 * it and tells its source, which keeps source callbacks off the audio thread.
 */
#include "platform/window/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"

namespace platform::window {

const Clip* AudioMixer::clip(const std::string& name) {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second.get();
    std::optional<Clip> made = source_ ? source_(name) : std::nullopt;
    if (!made) {
        // The set limits the log to one line per name; the clip source is still asked again next
        // time.
        if (unknown_.insert(name).second)
            platform::Log::info("audio: no sound is made for the clip \"" + name + "\"");
        return nullptr;
    }
    // Held by pointer, so the address stored in voices stays good as clips_ grows.
    auto owned = std::make_unique<Clip>(std::move(*made));
    const Clip* c = owned.get();
    clips_[name] = std::move(owned);
    return c;
}

void AudioMixer::start(platform::AudioSource& source) {
    // Fetched before locking, so making a new clip doesn't hold up mix.
    const Clip* c = clip(source.clip);
    std::lock_guard lock(mutex_);
    // A source has at most one voice. The old one goes even if the new clip is unknown or empty.
    voices_.erase(
        std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == &source; }),
        voices_.end());
    if (!c || c->samples.empty()) return;
    Voice v{&source, source.clip, c};
    v.volume = std::clamp(source.volume, 0.0f, 1.0f);
    v.loop = source.loop;
    voices_.push_back(std::move(v));
}

void AudioMixer::stop(platform::AudioSource& source) {
    std::lock_guard lock(mutex_);
    voices_.erase(
        std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == &source; }),
        voices_.end());
}

void AudioMixer::play(const std::string& clipName, float volume) {
    const Clip* c = clip(clipName);
    if (!c || c->samples.empty()) return;
    std::lock_guard lock(mutex_);
    // Without a source, stop can't reach this voice and update sends no notice when it ends.
    Voice v{nullptr, clipName, c};
    v.volume = std::clamp(volume, 0.0f, 1.0f);
    v.loop = false;
    voices_.push_back(std::move(v));
}

void AudioMixer::update(float) {
    std::vector<platform::AudioSource*> ended;
    {
        std::lock_guard lock(mutex_);
        for (Voice& v : voices_) {
            if (!v.source) continue;
            // Copied here under the lock, so mix doesn't have to read the source itself.
            v.volume = std::clamp(v.source->volume, 0.0f, 1.0f);
            v.loop = v.source->loop;
            if (v.ended) ended.push_back(v.source);
        }
        voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.ended; }),
                      voices_.end());
    }
    // Outside the lock: the source may start another clip from here.
    for (platform::AudioSource* s : ended) s->clipEnded();
}

void AudioMixer::mix(float* out, int frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    std::lock_guard lock(mutex_);
    bool oneShot = false;
    for (const Voice& v : voices_) oneShot = oneShot || (!v.ended && !v.loop);
    // The loops' gain eases to its target over about 40 ms, so ducking never clicks.
    const float duckFrom = duck_, duckTo = oneShot ? kDuck : 1.0f;
    // For 1024 frames this is 1 - exp(-1024 / 1764), about 0.44: the block closes 44% of the
    // remaining gap. The gain is then constant within the block.
    const float ease = 1 - std::exp(-static_cast<float>(frames) / (0.04f * Clip::kSampleRate));
    duck_ = duckFrom + (duckTo - duckFrom) * ease;
    for (Voice& v : voices_) {
        if (v.ended) continue;
        const std::vector<float>& s = v.clip->samples;
        const float gain = v.volume * masterVolume * (v.loop ? duck_ : 1.0f);
        for (int i = 0; i < frames; ++i) {
            // Tested before reading, so a loop wraps in the middle of a block. Reading at 0 after
            // the wrap relies on start and play refusing empty clips.
            if (v.position >= s.size()) {
                if (!v.loop) {
                    v.ended = true;
                    break;
                }
                v.position = 0;
            }
            float x = s[v.position++] * gain;
            out[2 * i] += x;
            out[2 * i + 1] += x;
        }
    }
    // Soft limit: unchanged below 0.5, then easing towards 1.
    for (int i = 0; i < 2 * frames; ++i) {
        float x = out[i], a = std::fabs(x);
        // A sum of 1.0 becomes 0.5 + 0.5 * tanh(1), about 0.88. The curve has slope 1 at 0.5, so
        // it joins the unchanged part without a kink.
        if (a > 0.5f) out[i] = std::copysign(0.5f + 0.5f * std::tanh((a - 0.5f) * 2), x);
    }
}

std::vector<std::string> AudioMixer::playing() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const Voice& v : voices_)
        if (!v.ended) out.push_back(v.name);
    return out;
}

}  // namespace platform::window
