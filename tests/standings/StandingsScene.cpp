#include "standings/StandingsScene.h"

#include <cassert>

#include "ads/AdmobAdsManager.h"
#include "ads/MediationHandler.h"
#include "ads/RewardedLoadingAds.h"
#include "content/AdsSettings.h"
#include "game/SavedKeys.h"
#include "platform/device/Device.h"
#include "platform/math/Random.h"
#include "platform/sdk/AdSdk.h"
#include "platform/store/PlayerPrefs.h"
#include "scenes/GamePlayScene.h"
#include "scenes/SplashScene.h"

namespace standings_test {

using platform::GameObject;

StandingsWorld::StandingsWorld() {
    world.makeCurrent();
    platform::setAudioBackend(&audio);
    platform::Device::installNew<platform::FakeDevice>();
    // Nothing answers on port 1: a connectivity probe fails fast without leaving the machine.
    platform::Device::setProbeUrl("http://127.0.0.1:1/");
    // The generator is global, so without a fixed seed a test's draws would depend on the tests
    // run before it.
    platform::Random::global().setSeed(1);
    game::GameManager::RunClick = false;
    ads::AdmobAdsManager::resetShared();
    scenes::GamePlayScene::registerWith(world, courses);
    // The game's ad manager, as the splash leaves it, with quick sandbox ads: the reward
    // buttons play a rewarded video, the next buttons an interstitial.
    platform::AdSdk& sdk = platform::AdSdk::of(world);
    sdk.settings.initLatency = 0.05f;
    for (auto& kind : sdk.settings.kinds) {
        kind.latency = 0.05f;
        // Only shortens: a 30 s ad becomes 0.5 s, a 0.2 s one stays as it is.
        kind.duration = std::min(kind.duration, 0.5f);
    }
    scenes::SplashScene::buildAdsManager(world, content::AdsSettings{});
    world.runFor(0.3);
}

void StandingsWorld::watchVideo() {
    // A few frames for the video to open, then until it has closed and its panel is gone.
    world.runFrames(3);
    platform::AdSdk& sdk = platform::AdSdk::of(world);
    // The ad and its loading panel must both be gone; a missing panel counts as gone. The 600
    // frame limit keeps an ad that stays open from hanging the test.
    for (int i = 0; i < 600; ++i) {
        ads::RewardedLoadingAds* panel = ads::RewardedLoadingAds::ins.get();
        if (!sdk.openAd() && !(panel && panel->isActiveAndEnabled())) return;
        world.runFrames(1);
    }
}

StandingsWorld::~StandingsWorld() {
    ads::AdmobAdsManager::resetShared();
    // The backend points at this object's own member, which dies right after this body.
    platform::setAudioBackend(nullptr);
    platform::Device::reset();
    game::GameManager::RunClick = false;
}

void StandingsWorld::load(int level) {
    platform::PlayerPrefs::SetInt(game::keys::kCLevel, level);
    world.loadScene(scenes::GamePlayScene::kName);
    world.runFrames(1);
}

// Reads the saved value, so it follows the game: 12 after load(12), 13 once the game has moved on.
int StandingsWorld::level() const {
    return platform::PlayerPrefs::GetInt(game::keys::kCLevel);
}

game::GameManager& StandingsWorld::gm() const {
    game::GameManager* gm = game::GameManager::Instance.get();
    assert(gm && "load() first");
    return *gm;
}

// Depth does not matter, but order does: with a repeated name, the first root that has it wins.
GameObject& StandingsWorld::object(const std::string& name) const {
    for (const auto& root : world.roots()) {
        if (root->name == name) return *root;
        if (GameObject* o = root->findDescendant(name)) return *o;
    }
    assert(false && "no such object");
    return *world.roots().front();
}

standings::UiManager& StandingsWorld::ui() const {
    return *standings::UiManager::ins.get();
}

standings::RaceManager& StandingsWorld::race() const {
    return *standings::RaceManager::ins.get();
}

// Racer 0 is the player, 1 to 3 the rivals.
standings::DistanceCounter& StandingsWorld::counter(int racer) const {
    GameObject* o = gm().racer(racer);
    assert(o);
    return *o->GetComponent<standings::DistanceCounter>();
}

standings::NeddleTrigger& StandingsWorld::needle() const {
    return *object("Needle").GetComponent<standings::NeddleTrigger>();
}

standings::UpgradeCharacter& StandingsWorld::upgrade() const {
    return *gm().UpgradePanel->GetComponent<standings::UpgradeCharacter>();
}

}  // namespace standings_test
