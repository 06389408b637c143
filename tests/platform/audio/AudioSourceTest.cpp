// Sound sources over the recording null backend: starts and stops in order, stops by
// hiding, disabling and destroying, playing on becoming shown, and one-shot clips ending.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

using platform::AudioSource;
using platform::GameObject;
using Lines = std::vector<std::string>;

namespace {

struct SoundScene : testing::Test {
    platform::NullAudioBackend backend;  // made before the world, so it outlives its sources
    platform::World world;
    GameObject& sounds = world.createObject("Sounds");

    SoundScene() { platform::setAudioBackend(&backend); }
    ~SoundScene() override { platform::setAudioBackend(nullptr); }

    // Each source sits on its own child object, so a test can hide or destroy one without touching
    // the others.
    AudioSource& source(const std::string& clip) {
        return sounds.createChild(clip).AddComponent<AudioSource>(clip);
    }
};

TEST_F(SoundScene, StartsAndStopsReachTheBackendInOrder) {
    AudioSource& foot = source("FootStep");
    AudioSource& car = source("CarSound");
    AudioSource& jingle = source("SuccessSound");
    foot.Play();
    car.Play();
    // The finish: the jingle starts, the footsteps and the car stop.
    jingle.Play();
    foot.Stop();
    car.Stop();
    // Stop reports only a change from playing to silent, so the expected lines hold one "stop
    // CarSound" for two calls.
    car.Stop();  // not playing: nothing to tell the backend
    EXPECT_EQ(backend.lines(), (Lines{"start FootStep", "start CarSound", "start SuccessSound",
                                      "stop FootStep", "stop CarSound"}));
    EXPECT_TRUE(jingle.isPlaying());
    EXPECT_FALSE(car.isPlaying());
    EXPECT_EQ(backend.playingClips(), Lines{"SuccessSound"});
}

// The second Play begins the clip afresh: the backend gets another start with no stop between, and
// still counts one playing clip.
TEST_F(SoundScene, PlayingAgainRestartsWithoutAStop) {
    AudioSource& car = source("CarSound");
    car.Play();
    car.Play();
    EXPECT_EQ(backend.lines(), (Lines{"start CarSound", "start CarSound"}));
    EXPECT_EQ(backend.playingClips(), Lines{"CarSound"});
}

// Each way of silencing a source sends its own stop, in the order the three are done. Being shown
// again restarts only a source with playOnAwake set, which a does not have.
TEST_F(SoundScene, HidingDisablingAndDestroyingStopAPlayingSource) {
    AudioSource& a = source("A");
    AudioSource& b = source("B");
    AudioSource& c = source("C");
    a.Play();
    b.Play();
    c.Play();
    a.gameObject().SetActive(false);
    b.setEnabled(false);
    world.destroy(c.gameObject());
    world.runFrames(1);
    EXPECT_EQ(backend.lines(), (Lines{"start A", "start B", "start C", "stop A", "stop B", "stop C"}));
    EXPECT_TRUE(backend.playingClips().empty());
    a.gameObject().SetActive(true);
    EXPECT_FALSE(a.isPlaying()) << "showing it again does not resume it";
}

TEST_F(SoundScene, HiddenDisabledOrClipLessSourcesDoNotPlay) {
    AudioSource& hidden = source("Hidden");
    hidden.gameObject().SetActive(false);
    AudioSource& off = source("Off");
    off.setEnabled(false);
    AudioSource& empty = source("");
    // Captured from here on, so that the count below holds just the three refused Play calls, one
    // line each.
    platform::LogCapture log;
    hidden.Play();
    off.Play();
    empty.Play();
    EXPECT_TRUE(backend.events().empty());
    EXPECT_FALSE(hidden.isPlaying() || off.isPlaying() || empty.isPlaying());
    EXPECT_EQ(log.lines().size(), 3u);
}

TEST_F(SoundScene, PlayOnAwakeStartsEachTimeItIsShown) {
    GameObject& effect = sounds.createChild("Balloon");
    // Hidden before the source is added, so that playOnAwake can be set before the source is first
    // shown. On a visible object that moment would pass with the flag still off.
    effect.SetActive(false);
    AudioSource& pop = effect.AddComponent<AudioSource>("BaloonSound");
    pop.playOnAwake = true;
    EXPECT_TRUE(backend.events().empty());
    effect.SetActive(true);
    effect.SetActive(false);
    effect.SetActive(true);
    EXPECT_EQ(backend.lines(), (Lines{"start BaloonSound", "stop BaloonSound", "start BaloonSound"}));
}

// A clip that runs out is recorded as "end", one cut short as "stop". At 0.4 s both still play; at
// 0.6 s the jingle has passed its 0.5 s, while the looping car has started over without any line.
TEST_F(SoundScene, AOneShotClipEndsAfterItsLength) {
    backend.setClipLength("SuccessSound", 0.5f);
    backend.setClipLength("CarSound", 0.5f);
    AudioSource& jingle = source("SuccessSound");
    jingle.loop = false;
    AudioSource& car = source("CarSound");  // loops
    jingle.Play();
    car.Play();
    world.runFor(0.4);
    EXPECT_TRUE(jingle.isPlaying());
    world.runFor(0.2);
    EXPECT_FALSE(jingle.isPlaying());
    EXPECT_TRUE(car.isPlaying());
    EXPECT_EQ(backend.lines(), (Lines{"start SuccessSound", "start CarSound", "end SuccessSound"}));
    jingle.Stop();  // already over: nothing more to tell
    EXPECT_EQ(backend.events().size(), 3u);
}

// The length of a sound is counted in unscaled time. On the game clock no time would pass at scale
// 0 and the jingle would never end.
TEST_F(SoundScene, SoundsKeepTimeWhileTheGameClockIsStopped) {
    backend.setClipLength("Jingle", 0.25f);
    AudioSource& jingle = source("Jingle");
    jingle.loop = false;
    jingle.Play();
    platform::Time::setTimeScale(0);
    world.runFrames(20);
    EXPECT_FALSE(jingle.isPlaying());
}

TEST(AudioBackendCurrent, ADestroyedBackendFallsBackToSilence) {
    {
        platform::NullAudioBackend scoped;
        platform::setAudioBackend(&scoped);
        EXPECT_EQ(&platform::audioBackend(), &scoped);
    }
    // Nothing here resets the backend by hand, so the destroyed one must have withdrawn itself.
    // audioBackend() returns a reference and so always needs an object to give; the null cast
    // shows that it is of another type.
    EXPECT_EQ(dynamic_cast<platform::NullAudioBackend*>(&platform::audioBackend()), nullptr);
    platform::World world;
    AudioSource& s = world.createObject("S").AddComponent<AudioSource>("Clip");
    s.Play();  // reaches the silent default, not freed memory
    // Playing is the source's own state, so it holds even though the default backend makes no
    // sound.
    EXPECT_TRUE(s.isPlaying());
}

}  // namespace
