// The synthesised sounds and the mixer that plays the scene's sound sources.
#include <gtest/gtest.h>

#include <cmath>

#include "app/window/ClipSynth.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/window/AudioMixer.h"

using app::window::ClipSynth;
using platform::window::AudioMixer;
using platform::window::Clip;

namespace {

float peakOf(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    float p = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

float rms(const float* s, size_t n) {
    double sum = 0;
    for (size_t i = 0; i < n; ++i) sum += double(s[i]) * s[i];
    return n ? float(std::sqrt(sum / double(n))) : 0;
}

TEST(ClipSynth, EverySoundOfTheGameIsMadeAndNothingElse) {
    const char* loops[] = {"FootStep",  "CarSound",   "HelicopterSound", "BoatSound",  "SnowMobileSound",
                           "BikeSound", "DrillSound", "WindSound",       "CardShuffle"};
    for (const char* name : loops) {
        std::optional<Clip> c = ClipSynth::make(name);
        ASSERT_TRUE(c) << name;
        EXPECT_TRUE(c->loops) << name;
        EXPECT_GT(c->seconds(), 0.3f) << name;
        EXPECT_LE(peakOf(c->samples), ClipSynth::kPeak + 1e-4f) << name;
        EXPECT_GT(rms(c->samples.data(), c->samples.size()), 0.02f) << name;  // audible
        // The seam: the step from the last sample back to the first is no bigger than the
        // clip's ordinary steps, so the loop does not click.
        float biggest = 0;
        for (size_t i = 1; i < c->samples.size(); ++i)
            biggest = std::max(biggest, std::fabs(c->samples[i] - c->samples[i - 1]));
        EXPECT_LE(std::fabs(c->samples.front() - c->samples.back()), biggest + 1e-6f) << name;
    }
    for (const char* name : {"SuccessSound", "BaloonSound"}) {
        std::optional<Clip> c = ClipSynth::make(name);
        ASSERT_TRUE(c) << name;
        EXPECT_FALSE(c->loops) << name;
        size_t n = c->samples.size();
        EXPECT_GT(peakOf(c->samples, 0, n / 4), 0.3f) << name;     // starts loud
        EXPECT_LT(peakOf(c->samples, n - n / 20), 0.05f) << name;  // ends in silence
    }
    EXPECT_FALSE(ClipSynth::make("Applause"));
    EXPECT_EQ(ClipSynth::names().size(), 11u);
    // The same every time.
    EXPECT_EQ(ClipSynth::make("WindSound")->samples, ClipSynth::make("WindSound")->samples);
}

// Sound sources in a world, playing through a mixer.
struct Mixing : testing::Test {
    platform::World world;
    AudioMixer mixer{ClipSynth::make};
    std::vector<float> buffer = std::vector<float>(2 * 2048);

    Mixing() {
        platform::setAudioBackend(&mixer);
        mixer.masterVolume = 1;
    }
    ~Mixing() override { platform::setAudioBackend(nullptr); }

    platform::AudioSource& source(const std::string& clip, bool loop) {
        auto& s = world.createObject(clip).AddComponent<platform::AudioSource>(clip);
        s.loop = loop;
        return s;
    }
    float loudness(int frames = 2048) {
        mixer.mix(buffer.data(), frames);
        return rms(buffer.data(), size_t(2 * frames));
    }
};

TEST_F(Mixing, StartedSourcesAreHeardAndStoppedOnesNot) {
    EXPECT_EQ(loudness(), 0);
    auto& car = source("CarSound", true);
    car.Play();
    EXPECT_GT(loudness(), 0.02f);
    EXPECT_EQ(buffer[0], buffer[1]);  // the same in both ears
    EXPECT_EQ(mixer.playing(), std::vector<std::string>{"CarSound"});
    car.Stop();
    EXPECT_EQ(loudness(), 0);
    car.Play();
    car.gameObject().SetActive(false);  // hiding a source stops it
    EXPECT_EQ(loudness(), 0);
}

TEST_F(Mixing, VolumeIsReadWhileTheClipPlays) {
    auto& wind = source("WindSound", true);
    wind.Play();
    float full = loudness();
    wind.volume = 0.25f;
    mixer.update(0.016f);
    EXPECT_NEAR(loudness() / full, 0.25f, 0.1f);
    wind.volume = 0;
    mixer.update(0.016f);
    EXPECT_EQ(loudness(), 0);
}

TEST_F(Mixing, AOneShotEndsAndItsSourceHearsOfItOnTheFrameThread) {
    auto& pop = source("BaloonSound", false);
    pop.Play();
    const Clip* clip = mixer.clip("BaloonSound");
    int frames = int(clip->samples.size() / 2048 + 2);
    for (int i = 0; i < frames; ++i) loudness();
    EXPECT_TRUE(pop.isPlaying());  // told only in the frame's update
    mixer.update(0.016f);
    EXPECT_FALSE(pop.isPlaying());
    EXPECT_TRUE(mixer.playing().empty());
    EXPECT_EQ(loudness(), 0);

    auto& steps = source("FootStep", true);  // a loop goes round and round
    steps.Play();
    for (int i = 0; i < 40; ++i) loudness();
    mixer.update(0.016f);
    EXPECT_TRUE(steps.isPlaying());
    float loudest = 0;
    for (int i = 0; i < 8; ++i) loudest = std::max(loudest, loudness());  // a step lands within 0.4 s
    EXPECT_GT(loudest, 0.02f);
}

TEST_F(Mixing, PlayAgainStartsFromTheBeginning) {
    auto& jingle = source("SuccessSound", false);
    jingle.Play();
    std::vector<float> first(buffer.size());
    mixer.mix(first.data(), 2048);
    loudness();
    jingle.Play();
    loudness();
    EXPECT_EQ(buffer, first);
}

TEST_F(Mixing, AClipWithNoSoundPlaysNothingAndIsReportedOnce) {
    platform::LogCapture log;
    source("Applause", true).Play();
    source("Applause", true).Play();
    EXPECT_EQ(loudness(), 0);
    EXPECT_EQ(log.count("Applause"), 1);
}

TEST_F(Mixing, ManyLoudSoundsAreLimitedNotClipped) {
    for (const char* clip : {"CarSound", "HelicopterSound", "BoatSound", "DrillSound", "BikeSound",
                             "SnowMobileSound", "WindSound", "CardShuffle"})
        source(clip, true).Play();
    mixer.masterVolume = 4;
    mixer.update(0.016f);
    mixer.mix(buffer.data(), 2048);
    for (float v : buffer) EXPECT_LE(std::fabs(v), 1.0f);
}

}  // namespace
