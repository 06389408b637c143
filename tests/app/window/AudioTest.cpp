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

// Largest absolute sample in the half-open range from..to. The end is cut to the clip's size, so
// the default means the whole clip, and an empty range gives 0.
float peakOf(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    float p = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

// Root mean square, used as the measure of loudness. The sum is kept in double so that long clips
// don't lose small squares, and no samples count as silence.
float rms(const float* s, size_t n) {
    double sum = 0;
    for (size_t i = 0; i < n; ++i) sum += double(s[i]) * s[i];
    return n ? float(std::sqrt(sum / double(n))) : 0;
}

TEST(ClipSynth, EverySoundOfTheGameIsMadeAndNothingElse) {
    // These ten loops and the five one-shots further down make up the 15 names checked at the end.
    // A new sound needs a place in one of the lists and a higher count.
    const char* loops[] = {"FootStep",  "CarSound",   "HelicopterSound", "BoatSound",   "SnowMobileSound",
                           "BikeSound", "DrillSound", "WindSound",       "CardShuffle", "Music"};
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
        // Finds the largest jump between neighbouring samples inside the clip, the yardstick for
        // the jump at the seam.
        for (size_t i = 1; i < c->samples.size(); ++i)
            biggest = std::max(biggest, std::fabs(c->samples[i] - c->samples[i - 1]));
        EXPECT_LE(std::fabs(c->samples.front() - c->samples.back()), biggest + 1e-6f) << name;
    }
    for (const char* name : {"SuccessSound", "BaloonSound", "Click", "StallCue", "SwitchSound"}) {
        std::optional<Clip> c = ClipSynth::make(name);
        ASSERT_TRUE(c) << name;
        EXPECT_FALSE(c->loops) << name;
        size_t n = c->samples.size();
        // The loud start is sought in the first quarter and the silence in the last twentieth: for
        // 1000 samples, 0 to 249 and 950 to 999.
        EXPECT_GT(peakOf(c->samples, 0, n / 4), 0.3f) << name;     // starts loud
        EXPECT_LT(peakOf(c->samples, n - n / 20), 0.05f) << name;  // ends in silence
    }
    EXPECT_FALSE(ClipSynth::make("Applause"));
    EXPECT_EQ(ClipSynth::names().size(), 15u);
    for (const std::string& name : ClipSynth::names()) EXPECT_TRUE(ClipSynth::make(name)) << name;
    // The same every time.
    EXPECT_EQ(ClipSynth::make("WindSound")->samples, ClipSynth::make("WindSound")->samples);
}

// The share of a clip's power above `hz` (a second-order high-pass filter, run twice).
float shareAbove(const std::vector<float>& s, float hz) {
    // With a Q of 0.7071 a single pass is a Butterworth filter, flat above the cutoff. The second
    // pass doubles the slope, so less of the power below hz leaks into the result.
    const double w = 2 * M_PI * hz / Clip::kSampleRate, alpha = std::sin(w) / (2 * 0.7071), c = std::cos(w);
    const double b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2, a0 = 1 + alpha, a1 = -2 * c,
                 a2 = 1 - alpha;
    std::vector<double> x(s.begin(), s.end());
    for (int pass = 0; pass < 2; ++pass) {
        // The filter's memory starts empty for each pass, as the second pass reads the first one's
        // output from its beginning.
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (double& v : x) {
            double y = (b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2) / a0;
            // The order matters: the older values move down before they are overwritten, and x1
            // takes the input before v, a reference into x, is replaced by the output.
            x2 = x1, x1 = v, y2 = y1, y1 = y;
            v = y;
        }
    }
    double high = 0, all = 0;
    for (size_t i = 0; i < s.size(); ++i) high += x[i] * x[i], all += double(s[i]) * s[i];
    // The unfiltered clip's power is the divisor, so the clip must not be silent.
    return float(high / all);
}

// The power of a clip at one frequency (Goertzel), for comparing tones.
float powerAt(const std::vector<float>& s, float hz) {
    const double k = 2 * std::cos(2 * M_PI * hz / Clip::kSampleRate);
    double a = 0, b = 0;
    for (float v : s) {
        double c = v + k * a - b;
        // The two latest states shift in this order, since b needs the old a.
        b = a, a = c;
    }
    // For a steady tone this value grows with the number of samples, so compare results only
    // within one clip or between clips of equal length.
    return float((a * a + b * b - k * a * b) / double(s.size()));
}

TEST(ClipSynth, TheDrillWhinesRatherThanHisses) {
    const std::vector<float> drill = ClipSynth::make("DrillSound")->samples;
    // Less than one percent of the drill's power may lie above 6000 Hz.
    EXPECT_LT(shareAbove(drill, 6000), 0.01f) << "broadband hiss";
    // A tone: its whine stands far above the neighbouring frequencies.
    EXPECT_GT(powerAt(drill, 620), 50 * powerAt(drill, 2900));
    EXPECT_GT(powerAt(drill, 620), 50 * powerAt(drill, 450));
}

TEST(ClipSynth, TheMusicStaysUnderTheEnginesAndTheCuesAboveThem) {
    auto peak = [](const char* name) { return peakOf(ClipSynth::make(name)->samples); };
    for (const char* loop : {"CarSound", "DrillSound", "BikeSound", "HelicopterSound", "FootStep"}) {
        // For a loop that peaks at 0.4, the music has to stay below 0.2 and both cues have to rise
        // above 0.72.
        EXPECT_LT(peak("Music"), 0.5f * peak(loop)) << loop;
        for (const char* cue : {"SuccessSound", "StallCue"}) EXPECT_GT(peak(cue), 1.8f * peak(loop)) << cue;
    }
}

// Sound sources in a world, playing through a mixer.
struct Mixing : testing::Test {
    platform::World world;
    AudioMixer mixer{ClipSynth::make};
    // Room for 2048 stereo frames, left and right interleaved, which makes 4096 floats.
    std::vector<float> buffer = std::vector<float>(2 * 2048);

    Mixing() {
        // From here on, Play and Stop on the world's sources reach this mixer.
        platform::setAudioBackend(&mixer);
        mixer.masterVolume = 1;
    }
    // This body runs before the members are destroyed, so the backend is cleared while the mixer
    // still exists, and sources that go down with the world later find no dangling pointer.
    ~Mixing() override { platform::setAudioBackend(nullptr); }

    // Each call makes a new object, so two sources can share a clip name. The world owns the
    // source; the reference is good while its object lives.
    platform::AudioSource& source(const std::string& clip, bool loop) {
        auto& s = world.createObject(clip).AddComponent<platform::AudioSource>(clip);
        s.loop = loop;
        return s;
    }
    // Measuring also moves playback on: each call mixes the next block into buffer and overwrites
    // the last one. The buffer limits frames to 2048.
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
    // The tests run the frame's update after changing a volume and before measuring again.
    mixer.update(0.016f);
    // The tolerance is wide because the two measurements hear different stretches of the wind, one
    // block after the other.
    EXPECT_NEAR(loudness() / full, 0.25f, 0.1f);
    wind.volume = 0;
    mixer.update(0.016f);
    EXPECT_EQ(loudness(), 0);
}

TEST_F(Mixing, AOneShotEndsAndItsSourceHearsOfItOnTheFrameThread) {
    auto& pop = source("BaloonSound", false);
    pop.Play();
    const Clip* clip = mixer.clip("BaloonSound");
    // Counts blocks, not frames. The division rounds down, so one extra block covers the remainder
    // and one is spare: 5000 samples give 2 + 2 = 4 blocks, or 8192 frames.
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
    // A single block may fall into the quiet between two steps, so the loudest of eight counts.
    for (int i = 0; i < 8; ++i) loudest = std::max(loudest, loudness());  // a step lands within 0.4 s
    EXPECT_GT(loudest, 0.02f);
}

TEST_F(Mixing, PlayAgainStartsFromTheBeginning) {
    auto& jingle = source("SuccessSound", false);
    jingle.Play();
    std::vector<float> first(buffer.size());
    mixer.mix(first.data(), 2048);
    // Moves the jingle past its opening block, so that carrying on instead of restarting would
    // give other samples.
    loudness();
    jingle.Play();
    loudness();
    EXPECT_EQ(buffer, first);
}

TEST_F(Mixing, AClipWithNoSoundPlaysNothingAndIsReportedOnce) {
    // The capture has to be in place before the first Play, or the report could be missed.
    platform::LogCapture log;
    source("Applause", true).Play();
    source("Applause", true).Play();
    EXPECT_EQ(loudness(), 0);
    // Two separate sources ask for the unknown clip, so the single report is per clip name and not
    // per source.
    EXPECT_EQ(log.count("Applause"), 1);
}

TEST_F(Mixing, AOneShotDucksTheLoopsWhileItPlays) {
    // The same car through a second mixer with nothing else playing, for comparison.
    AudioMixer plain{ClipSynth::make};
    plain.masterVolume = 1;
    std::vector<float> reference(buffer.size());
    auto& car = source("CarSound", true);
    car.Play();
    // Only mixer is the installed backend, so the second mixer must be handed the car directly.
    // Both start it at its beginning.
    plain.start(car);
    // Each call advances both mixers by one block, which keeps the car at the same position in
    // both. The quotient then shows only the change of level, not the car's own ups and downs.
    auto ratio = [&] {
        const float heard = loudness();
        plain.mix(reference.data(), 2048);
        return heard / rms(reference.data(), reference.size());
    };
    EXPECT_NEAR(ratio(), 1, 1e-4);
    // A cue played at volume 0 adds nothing itself: what is heard is the car, ducked.
    mixer.play("StallCue", 0);
    // These blocks are mixed and thrown away to give the level time to settle before it is
    // measured.
    for (int i = 0; i < 3; ++i) ratio();
    EXPECT_NEAR(ratio(), AudioMixer::kDuck, 0.03f);
    EXPECT_EQ(mixer.playing(), (std::vector<std::string>{"CarSound", "StallCue"}));
    // Played out, the cue leaves the mix and the car comes back up.
    for (int i = 0; i < 8; ++i) ratio();
    // Mixing alone doesn't take the finished cue off the playing list; the frame's update does.
    mixer.update(0.016f);
    EXPECT_EQ(mixer.playing(), std::vector<std::string>{"CarSound"});
    for (int i = 0; i < 4; ++i) ratio();
    EXPECT_NEAR(ratio(), 1, 0.03f);
}

TEST_F(Mixing, AClickPlaysOnceWithNoSourceBehindIt) {
    mixer.play("Click");
    mixer.mix(buffer.data(), 2048);
    EXPECT_GT(peakOf(buffer), 0.1f);
    mixer.update(0.016f);
    // Only one block was mixed, so the whole click has to fit into 2048 frames.
    EXPECT_TRUE(mixer.playing().empty());
    EXPECT_EQ(loudness(), 0);
    mixer.play("Applause");  // unknown: nothing
    EXPECT_TRUE(mixer.playing().empty());
}

TEST_F(Mixing, ManyLoudSoundsAreLimitedNotClipped) {
    for (const char* clip : {"CarSound", "HelicopterSound", "BoatSound", "DrillSound", "BikeSound",
                             "SnowMobileSound", "WindSound", "CardShuffle"})
        source(clip, true).Play();
    // Eight loops at four times the volume give the limiter far more than full scale to hold back.
    mixer.masterVolume = 4;
    mixer.update(0.016f);
    mixer.mix(buffer.data(), 2048);
    for (float v : buffer) EXPECT_LE(std::fabs(v), 1.0f);
}

}  // namespace
