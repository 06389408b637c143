#include "app/window/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace app::window {

namespace {

constexpr float kRate = static_cast<float>(Clip::kSampleRate);
constexpr float kTwoPi = 6.28318530718f;

// A small fixed-seed noise source, so every run makes the same sounds.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed ? seed : 1) {}
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// One-pole low-pass filter with a cut-off in hertz.
struct LowPass {
    float k, y = 0;
    explicit LowPass(float hz) : k(1 - std::exp(-kTwoPi * hz / kRate)) {}
    float operator()(float x) { return y += k * (x - y); }
};

size_t count(float seconds) {
    return static_cast<size_t>(seconds * kRate);
}

float saw(float phase) {
    return 2 * (phase - std::floor(phase)) - 1;
}

// A decaying pulse train: 1 at each beat, falling with the given time constant.
float pulses(float t, float perSecond, float decay) {
    float since = (t * perSecond - std::floor(t * perSecond)) / perSecond;
    return std::exp(-since / decay);
}

void normalise(std::vector<float>& s, float peak) {
    float top = 0;
    for (float v : s) top = std::max(top, std::fabs(v));
    if (top <= 0) return;
    for (float& v : s) v *= peak / top;
}

// Cross-fades the last `fade` seconds over the first, then drops them: the end now leads
// straight into the start.
void closeLoop(std::vector<float>& s, float fade) {
    size_t n = std::min(count(fade), s.size() / 2);
    size_t keep = s.size() - n;
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n);
        s[i] = s[i] * t + s[keep + i] * (1 - t);
    }
    s.resize(keep);
}

// A looping engine: a buzzing tone at `hz` with harmonics, throbbing at `throb` hertz, over
// a little filtered noise. `seconds` holds whole periods of both, so the loop is seamless.
std::vector<float> engine(float hz, float throb, float brightness, float hiss, uint32_t seed) {
    std::vector<float> s(count(1.05f));
    Noise noise(seed);
    LowPass tone(400 + brightness * 2400), air(1800);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float buzz = saw(t * hz) * 0.6f + std::sin(kTwoPi * hz * 2 * t) * 0.25f + saw(t * hz * 0.5f) * 0.3f;
        float beat = 0.65f + 0.35f * std::sin(kTwoPi * throb * t);
        s[i] = tone(buzz * beat) + air(noise.next()) * hiss;
    }
    closeLoop(s, 0.05f);
    return s;
}

std::vector<float> footSteps() {
    std::vector<float> s(count(0.58f));
    Noise noise(11);
    LowPass thud(500);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float env = pulses(t, 1 / 0.28f, 0.035f);
        s[i] = thud(noise.next()) * env * 3 + std::sin(kTwoPi * 85 * t) * env * 0.6f;
    }
    closeLoop(s, 0.02f);
    return s;
}

std::vector<float> helicopter() {
    std::vector<float> s(count(1.02f));
    Noise noise(23);
    LowPass chop(900);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float env = pulses(t, 12, 0.022f);
        s[i] = chop(noise.next()) * (0.25f + env * 2.2f) + std::sin(kTwoPi * 36 * t) * 0.3f * env;
    }
    closeLoop(s, 0.02f);
    return s;
}

std::vector<float> boat() {
    std::vector<float> s(count(2.05f));
    Noise noise(31);
    LowPass water(600), motor(700);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float putter = pulses(t, 9, 0.03f);
        float swell = 0.6f + 0.4f * std::sin(kTwoPi * 0.5f * t);
        s[i] = motor(saw(t * 70)) * putter * 1.2f + water(noise.next()) * swell * 0.9f;
    }
    closeLoop(s, 0.05f);
    return s;
}

// A drill's whine: a tone near 620 hertz with its first harmonics, its pitch wavering with
// the load, over the motor's low buzz and a little dull grinding; nothing bright above a few
// kilohertz (broadband noise would read as hiss, not as a drill).
std::vector<float> drill() {
    std::vector<float> s(count(1.05f));
    Noise noise(41);
    LowPass grind(700), grindAgain(700), motor(500), edge(3500);
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float hz = 620 * (1 + 0.015f * std::sin(kTwoPi * 5 * t) + 0.01f * std::sin(kTwoPi * 1.9f * t));
        phase += hz / kRate;
        float p = phase - std::floor(phase);
        float whine = std::sin(kTwoPi * p) * 0.55f + std::sin(kTwoPi * 2 * p) * 0.28f +
                      std::sin(kTwoPi * 3 * p) * 0.12f + std::sin(kTwoPi * 4 * p) * 0.05f;
        float bite = 0.8f + 0.2f * std::sin(kTwoPi * 30 * t);
        s[i] = edge(whine * bite + motor(saw(t * 110)) * 0.35f + grindAgain(grind(noise.next())) * 0.6f);
    }
    closeLoop(s, 0.05f);
    return s;
}

std::vector<float> wind() {
    std::vector<float> s(count(2.3f));
    Noise noise(53);
    LowPass low(350), band(900);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float n = noise.next();
        float swell = 0.55f + 0.45f * std::sin(kTwoPi * 0.5f * t);
        s[i] = (low(n) * 1.5f + (band(n) - low.y) * 0.4f) * swell;
    }
    closeLoop(s, 0.3f);
    return s;
}

std::vector<float> shuffle() {
    std::vector<float> s(count(0.65f));
    Noise noise(67), gaps(71);
    float next = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        if (t >= next) next = t + 0.035f + 0.03f * (gaps.next() + 1);
        float since = 0.065f - (next - t);
        float env = since >= 0 && since < 0.012f ? std::exp(-since / 0.004f) : 0;
        s[i] = noise.next() * env;
    }
    closeLoop(s, 0.02f);
    return s;
}

std::vector<float> success() {
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    std::vector<float> s(count(1.4f));
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float v = 0;
        for (int k = 0; k < 4; ++k) {
            float start = 0.11f * static_cast<float>(k);
            if (t < start) continue;
            float held = k == 3 ? 0.5f : 0.09f;
            float since = t - start;
            float env = since < held ? 1 : std::exp(-(since - held) / 0.12f);
            float f = notes[k];
            v += (std::sin(kTwoPi * f * t) + 0.3f * std::sin(kTwoPi * 2 * f * t)) * env *
                 std::min(1.0f, since / 0.005f);
        }
        s[i] = v * std::min(1.0f, (1.4f - t) / 0.05f);
    }
    return s;
}

std::vector<float> pop() {
    std::vector<float> s(count(0.35f));
    Noise noise(83);
    LowPass body(1200);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        s[i] = noise.next() * std::exp(-t / 0.012f) + body(noise.next()) * std::exp(-t / 0.06f) * 2 +
               std::sin(kTwoPi * 120 * t) * std::exp(-t / 0.05f) * 0.5f;
    }
    return s;
}

// A note's envelope: a short rise, held, then fading to nothing by `length`.
float noteEnvelope(float since, float length, float attack, float release) {
    if (since < 0 || since >= length) return 0;
    return std::min({1.0f, since / attack, (length - since) / release});
}

// The music: four bars of a bright progression (C, G, A minor, F) at 120 beats a minute, a
// soft chord pad, a plucked arpeggio in eighths and a round bass on the beats. Every note
// fades out before its bar ends, so the loop's seam is as smooth as a chord change.
std::vector<float> music() {
    constexpr float kBar = 2.0f, kEighth = kBar / 8;
    // Chord tones (hertz) per bar, from the root up.
    constexpr float kChords[4][3] = {{261.63f, 329.63f, 392.00f},
                                     {196.00f, 246.94f, 293.66f},
                                     {220.00f, 261.63f, 329.63f},
                                     {174.61f, 220.00f, 261.63f}};
    constexpr int kArp[8] = {0, 1, 2, 1, 0, 2, 1, 2};
    std::vector<float> s(count(4 * kBar));
    LowPass soft(2200);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const int bar = std::min(3, static_cast<int>(t / kBar));
        const float inBar = t - static_cast<float>(bar) * kBar;
        const float* chord = kChords[bar];
        float pad = 0;
        for (int k = 0; k < 3; ++k)
            pad += std::sin(kTwoPi * chord[k] * t) + 0.2f * std::sin(kTwoPi * 2 * chord[k] * t);
        pad *= 0.16f * noteEnvelope(inBar, kBar, 0.25f, 0.25f);
        const int step = std::min(7, static_cast<int>(inBar / kEighth));
        const float sinceStep = inBar - static_cast<float>(step) * kEighth;
        const float arpHz = 2 * chord[kArp[step]];
        const float pluck = std::sin(kTwoPi * arpHz * t) * std::exp(-sinceStep / 0.09f) *
                            noteEnvelope(sinceStep, kEighth, 0.004f, 0.02f) * 0.45f;
        const float beat = kBar / 4;
        const float sinceBeat = inBar - std::floor(inBar / beat) * beat;
        const float bassHz = chord[0] / 2;
        const float bass = (std::sin(kTwoPi * bassHz * t) + 0.3f * std::sin(kTwoPi * 2 * bassHz * t)) *
                           std::exp(-sinceBeat / 0.25f) * noteEnvelope(sinceBeat, beat, 0.006f, 0.03f) * 0.6f;
        s[i] = soft(pad + pluck + bass);
    }
    return s;
}

// A button's click: a short bright tick.
std::vector<float> click() {
    std::vector<float> s(count(0.04f));
    Noise noise(97);
    LowPass body(3000);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        s[i] = (std::sin(kTwoPi * 1800 * t) * 0.7f + body(noise.next()) * 0.5f) * std::exp(-t / 0.006f) *
               std::min(1.0f, (0.04f - t) / 0.005f);
    }
    return s;
}

// The stall cue: two soft falling notes, "uh-oh", over a low thud.
std::vector<float> stallCue() {
    std::vector<float> s(count(0.45f));
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float v = 0;
        const float notes[2] = {493.88f, 369.99f};
        for (int k = 0; k < 2; ++k) {
            float since = t - 0.16f * static_cast<float>(k);
            if (since < 0) continue;
            float env = noteEnvelope(since, k == 0 ? 0.15f : 0.25f, 0.005f, 0.06f);
            v += (std::sin(kTwoPi * notes[k] * t) + 0.35f * std::sin(kTwoPi * 3 * notes[k] * t)) * env;
        }
        v += std::sin(kTwoPi * 90 * t) * std::exp(-t / 0.05f) * 0.6f;
        s[i] = v;
    }
    return s;
}

// A form switch: a quick rising swish with a bright "pop" on top.
std::vector<float> switchSound() {
    std::vector<float> s(count(0.32f));
    Noise noise(113);
    LowPass air(1500), airAgain(1500);
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float hz = 300 + 900 * std::min(1.0f, t / 0.18f);
        phase += hz / kRate;
        float env = noteEnvelope(t, 0.32f, 0.01f, 0.15f);
        s[i] = (std::sin(kTwoPi * phase) * 0.6f + airAgain(air(noise.next())) * 1.5f) * env *
               std::exp(-t / 0.12f);
    }
    return s;
}

}  // namespace

std::optional<Clip> ClipSynth::make(std::string_view name) {
    Clip c;
    c.loops = true;
    float peak = kLoopPeak;  // loops sit under the one-shots, which duck them as they play
    if (name == "FootStep") {
        c.samples = footSteps();
    } else if (name == "CarSound") {
        c.samples = engine(55, 27.5f, 0.3f, 0.15f, 5);
    } else if (name == "HelicopterSound") {
        c.samples = helicopter();
    } else if (name == "BoatSound") {
        c.samples = boat();
    } else if (name == "SnowMobileSound") {
        c.samples = engine(110, 20, 0.6f, 0.35f, 7);
    } else if (name == "BikeSound") {
        c.samples = engine(130, 65, 0.9f, 0.1f, 9);
    } else if (name == "DrillSound") {
        c.samples = drill();
    } else if (name == "WindSound") {
        c.samples = wind();
    } else if (name == "CardShuffle") {
        c.samples = shuffle();
    } else if (name == "SuccessSound") {
        c.samples = success();
        c.loops = false;
        peak = kPeak;
    } else if (name == "BaloonSound") {
        c.samples = pop();
        c.loops = false;
        peak = kPeak;
    } else if (name == "Music") {
        c.samples = music();
        peak = kMusicPeak;
    } else if (name == "Click") {
        c.samples = click();
        c.loops = false;
        peak = kPeak * 0.6f;
    } else if (name == "StallCue") {
        c.samples = stallCue();
        c.loops = false;
        peak = kPeak;
    } else if (name == "SwitchSound") {
        c.samples = switchSound();
        c.loops = false;
        peak = kPeak * 0.8f;
    } else {
        return std::nullopt;
    }
    normalise(c.samples, peak);
    return c;
}

const std::vector<std::string>& ClipSynth::names() {
    static const std::vector<std::string> all = {
        "FootStep",    "CarSound",   "HelicopterSound", "BoatSound",    "SnowMobileSound",
        "BikeSound",   "DrillSound", "WindSound",       "SuccessSound", "CardShuffle",
        "BaloonSound", "Music",      "Click",           "StallCue",     "SwitchSound"};
    return all;
}

}  // namespace app::window
