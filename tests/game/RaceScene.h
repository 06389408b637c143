#pragma once
// A small "GamePlay" scene for the race-flow tests: a GameManager with every reference it
// uses, the player's racer and three rivals with ten form bodies each, twenty courses and
// start marks, the panels, labels, cards, form buttons and sounds. Racers carry a stand-in
// course controller that never moves, so a test sees only what the race flow does to them.
//
//   RaceWorld w;                 // fresh world, in-memory save, silent audio, online device
//   w.setLevel(2); w.load();     // builds the scene at saved level 2 and runs its first frame
//   w.gm().OnPressPlay();
#include <memory>
#include <string>
#include <vector>

#include "ads/MediationHandler.h"
#include "analytics/FirebaseHandler.h"
#include "game/CameraSmoothFollow.h"
#include "game/CourseController.h"
#include "game/FormTable.h"
#include "game/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/device/FakeDevice.h"
#include "platform/scene/Camera.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/FreshSave.h"

namespace race_test {

using platform::GameObject;

// A course controller that stays put and counts the probe re-selections.
class StandInController : public game::CourseController {
  public:
    int rays = 0;
    void Ray() override { ++rays; }
};

class StandInMeter : public game::RaceMeter {};

// Counts the ad calls the race flow makes.
class CountingMediation : public ads::MediationHandler {
  public:
    int interstitialLoads = 0;
    int smallBannerHides = 0;
    bool IsRewardedAdReady() override { return false; }
    bool IsMediumBannerReady() override { return false; }
    bool IsSmallBannerReady() override { return false; }
    bool IsInterstitialAdReady() override { return false; }
    void LoadSmallBanner() override {}
    void LoadMediumBanner() override {}
    void LoadInterstitial() override { ++interstitialLoads; }
    void LoadRewardedVideo() override {}
    void ShowInterstitial() override {}
    void ShowSmallBanner(ads::AdPosition) override {}
    void ShowMediumBanner(ads::AdPosition) override {}
    void HideSmallBannerEvent() override { ++smallBannerHides; }
    void HideMediumBannerEvent() override {}
    void ShowRewardedVideo(RewardUserDelegate) override {}
};

struct SceneOptions {
    bool selectLevel = false;
    int levelNo = 0;
    bool withLogger = true;
    std::vector<float> progressValue = {50, 30, 40, 60, 100, 50, 50, 50, 50, 50, 50, 50};
    std::vector<float> fillRate = {0.5f, 0.3f, 0.4f, 0.6f, 1, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
};

// Builds the scene; used as the "GamePlay" builder, so reloads build it afresh.
void buildRaceScene(platform::World& world, const SceneOptions& options);

class RaceWorld {
  public:
    RaceWorld();
    ~RaceWorld();
    RaceWorld(const RaceWorld&) = delete;
    RaceWorld& operator=(const RaceWorld&) = delete;

    SceneOptions options;
    testing_support::FreshSave save{testing_support::FreshSave::Log::AsItIs};
    platform::World world;
    platform::NullAudioBackend audio;
    platform::FakeDevice* device = nullptr;

    void setLevel(int level) { platform::PlayerPrefs::SetInt("CLevel", level); }
    int level() const { return platform::PlayerPrefs::GetInt("CLevel"); }
    // Loads "GamePlay" and runs one frame (creation, set-up, first Update).
    void load();
    // The ad manager's kept-alive object with a counting handler.
    CountingMediation& addMediation();

    game::GameManager& gm() const;
    GameObject& object(const std::string& name) const;
    StandInController& controller(GameObject& racer) const;
    GameObject& body(game::Form f) const;
    platform::AudioSource& sound(game::SoundRef game::GameManager::*field) const;
    game::CameraSmoothFollow& camera() const;
    platform::AnalyticsSdk& sdk() { return platform::AnalyticsSdk::of(world); }
    std::vector<std::string> events() { return sdk().eventNames(); }
    // Shows exactly form f on the player's racer, as a switch would have left it.
    void showOnly(game::Form f);
};

}  // namespace race_test
