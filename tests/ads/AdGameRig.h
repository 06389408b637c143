#pragma once
// The real scenes for the placement and consent tests: the "Splash" and "GamePlay" scenes on
// plain courses (a road of 30 and the finish for every level), an in-memory save, silent
// audio, an online fake device and quick sandbox ads.
//
//   AdGameRig g;
//   g.withManager();          // the splash's ad manager, ready, as the splash leaves it
//   g.load(2);                // saved level 2, "GamePlay" built, first frame run
//   g.press(*g.gm().OkButton);
#include <memory>
#include <string>

#include "ads/AdmobAdsManager.h"
#include "ads/InterstitialMatching.h"
#include "ads/RewardedLoadingAds.h"
#include "ads/RewardedVideoAdz.h"
#include "analytics/Constantss.h"
#include "content/AdsSettings.h"
#include "content/CourseData.h"
#include "game/GameManager.h"
#include "game/SavedKeys.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/device/FakeDevice.h"
#include "platform/math/Random.h"
#include "platform/sdk/AdSdk.h"
#include "platform/sdk/ConsentSdk.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "scenes/GamePlayScene.h"
#include "scenes/SplashScene.h"
#include "support/FreshSave.h"

namespace ads_test {

struct AdGameRig {
    content::CourseFile courses;  // empty: every level is the plain road
    content::AdsSettings settings;
    testing_support::FreshSave save;
    platform::NullAudioBackend audio;
    platform::World world;
    platform::FakeDevice* device = nullptr;
    platform::AdSdk& sdk = platform::AdSdk::of(world);
    platform::LogCapture log;

    AdGameRig() {
        world.makeCurrent();
        platform::setAudioBackend(&audio);
        device = &platform::Device::installNew<platform::FakeDevice>();
        platform::Device::setProbeUrl("http://127.0.0.1:1/");
        platform::Random::global().setSeed(1);
        game::GameManager::RunClick = false;
        ads::AdmobAdsManager::resetShared();
        analytics::Constantss::isAdPlaying = false;
        settings.sdk.initLatency = 0.05f;
        for (auto& kind : settings.sdk.kinds) {
            kind.latency = 0.05f;
            kind.duration = std::min(kind.duration, 1.0f);
        }
        settings.consent.latency = 0.05f;
        scenes::SplashScene::configureSdks(world, settings);
        scenes::SplashScene::registerWith(world, settings);
        scenes::GamePlayScene::registerWith(world, courses);
    }
    ~AdGameRig() {
        ads::AdmobAdsManager::resetShared();
        platform::setAudioBackend(nullptr);
        platform::Device::reset();
        game::GameManager::RunClick = false;
    }

    // The splash's ad manager on its kept-alive object, started and with its first ads in.
    ads::AdmobAdsManager& withManager() {
        platform::GameObject& o = scenes::SplashScene::buildAdsManager(world, settings);
        world.runFor(0.3);
        return *o.GetComponent<ads::AdmobAdsManager>();
    }
    void load(int level) {
        platform::PlayerPrefs::SetInt(game::keys::kCLevel, level);
        world.loadScene(scenes::GamePlayScene::kName);
        world.runFrames(1);
    }
    game::GameManager& gm() const { return *game::GameManager::Instance.get(); }
    int level() const { return platform::PlayerPrefs::GetInt(game::keys::kCLevel); }
    void online(bool on) {
        device->networkReachability = on ? platform::NetworkReachability::ReachableViaLocalAreaNetwork
                                         : platform::NetworkReachability::NotReachable;
    }
    platform::GameObject& object(const std::string& name) const {
        for (const auto& root : world.roots()) {
            if (root->name == name) return *root;
            if (platform::GameObject* o = root->findDescendant(name)) return *o;
        }
        assert(false && "no such object");
        return *world.roots().front();
    }
    void press(platform::GameObject& button) {
        world.system<platform::UiSystem>().queuePress(*button.GetComponent<platform::Button>());
        world.runFrames(1);
    }
    template <class F>
    bool runUntil(F done, double seconds = 30) {
        const double end = world.time().time + seconds;
        // Game time stands still behind a full-screen ad: count frames too.
        for (long frames = 0; frames < 200000 && world.time().time < end; ++frames) {
            if (done()) return true;
            world.runFrames(1);
        }
        return done();
    }
    // Runs until no full-screen ad is open (at most a minute of frames).
    void untilNoAd() {
        world.runFrames(2);
        for (int i = 0; i < 3600 && sdk.openAd(); ++i) world.runFrames(1);
    }
    // Level `level` finished, its result panels on screen (the unlock or multiplier panel).
    void finishRace() {
        gm().levelCompleted();
        world.runFor(5.2);
    }
};

}  // namespace ads_test
