#pragma once
// The real "GamePlay" scene for the standings tests, on plain courses (a road of 30 and the
// finish for every level), with an in-memory save, silent audio, an online fake device and the
// game's ad manager on quick sandbox ads.
//
//   StandingsWorld w;
//   w.load(12);                  // saved level 12, scene built, first frame run
//   w.gm().ShowMultiplierPanel();
#include <memory>
#include <string>

#include "content/CourseData.h"
#include "game/GameManager.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/World.h"
#include "platform/device/FakeDevice.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "standings/DistanceCounter.h"
#include "standings/NeddleTrigger.h"
#include "standings/RaceManager.h"
#include "standings/UiManager.h"
#include "standings/UpgradeCharacter.h"
#include "support/FreshSave.h"

namespace standings_test {

class StandingsWorld {
  public:
    StandingsWorld();
    ~StandingsWorld();
    StandingsWorld(const StandingsWorld&) = delete;
    StandingsWorld& operator=(const StandingsWorld&) = delete;

    content::CourseFile courses;  // empty: every level is the plain road
    testing_support::FreshSave save;
    platform::NullAudioBackend audio;
    platform::World world;

    // Saves the level, loads "GamePlay" and runs its first frame.
    void load(int level);
    // Runs frames until `done` holds (true) or `seconds` of game time passed (false).
    template <class F>
    bool runUntil(F done, double seconds = 30) {
        const double end = world.time().time + seconds;
        while (world.time().time < end) {
            if (done()) return true;
            world.runFrames(1);
        }
        return done();
    }

    // After a reward button: runs until its rewarded video has been watched and closed.
    void watchVideo();

    game::GameManager& gm() const;
    platform::GameObject& object(const std::string& name) const;
    standings::UiManager& ui() const;
    standings::RaceManager& race() const;
    // The counter on racer 0 (the player) to 3 (Shape3).
    standings::DistanceCounter& counter(int racer) const;
    standings::NeddleTrigger& needle() const;
    standings::UpgradeCharacter& upgrade() const;
    std::vector<std::string> events() { return platform::AnalyticsSdk::of(world).eventNames(); }
    int level() const;
};

}  // namespace standings_test
