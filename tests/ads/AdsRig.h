#pragma once
// A small world for the ad tests: an in-memory save, a fake device (online, 4096 MB), the ad
// SDK sandbox with short latencies, and the ad manager on its kept-alive object.
//
//   AdsRig rig;
//   AdmobAdsManager& m = rig.addManager();   // created; its Start runs with the next frame
//   rig.ready();                             // runs until the SDK has started and the first
//                                            // ads have answered
#include <memory>
#include <string>

#include "ads/AdmobAdsManager.h"
#include "ads/InterstitialMatching.h"
#include "ads/RewardedLoadingAds.h"
#include "ads/RewardedVideoAdz.h"
#include "analytics/Constantss.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/device/FakeDevice.h"
#include "platform/sdk/AdSdk.h"
#include "support/FreshSave.h"

namespace ads_test {

using ads::AdLoadingStatus;
using ads::AdmobAdsManager;
using platform::AdKind;

struct AdsRig {
    testing_support::FreshSave save;
    platform::World world;
    platform::FakeDevice* device = nullptr;
    platform::AdSdk& sdk = platform::AdSdk::of(world);
    platform::LogCapture log;

    AdsRig() {
        world.makeCurrent();
        device = &platform::Device::installNew<platform::FakeDevice>();
        AdmobAdsManager::resetShared();
        resetPlacements();
        analytics::Constantss::isAdPlaying = false;
        sdk.settings.initLatency = 0.1f;
        for (auto& k : sdk.settings.kinds) k.latency = 0.2f;
    }
    ~AdsRig() {
        platform::Clock::unpin();
        AdmobAdsManager::resetShared();
        resetPlacements();
        platform::Device::reset();
    }
    static void resetPlacements() {
        ads::InterstitialMatching::ins = nullptr;
        ads::InterstitialMatching::pressNext = {};
        ads::InterstitialMatching::pressRun = {};
        ads::RewardedLoadingAds::ins = nullptr;
        ads::RewardedVideoAdz::ins = nullptr;
        ads::RewardedVideoAdz::multiplierReward = {};
        ads::RewardedVideoAdz::upgradeReward = {};
        ads::RewardedVideoAdz::boostReward = {};
        ads::RewardedVideoAdz::newPlayerReward = {};
    }

    // A manager with test identifiers and the scene values the game uses.
    AdmobAdsManager& addManager(const std::string& name = "AdsManager") {
        platform::World::BuildScope scope(world);
        platform::GameObject& o = world.createObject(name);
        auto& m = o.AddComponent<AdmobAdsManager>();
        m.enableTestAds = true;
        m.enableRewardedAds = true;
        m.bannerPos = platform::AdPosition::Bottom;
        m.mediumBannerPos = platform::AdPosition::Center;
        m.TestAdmob_ID = {.ADMOB_APP_ID = "test-app",
                          .ADMOB_BANNER_AD_ID = "test-banner",
                          .ADMOB_MEDIUMBANNER_AD_ID = "test-medium",
                          .ADMOB_INTERTITIAL_AD_ID = "test-interstitial",
                          .ADMOB_REWARDED_AD_ID = "test-rewarded",
                          .ADMOB_AppOpen_AD_ID = "test-app-open"};
        m.AndroidAdmob_ID.ADMOB_BANNER_AD_ID = "live-banner";
        return m;
    }
    // Runs until the SDK has started and every first load has answered.
    void ready() { world.runFor(0.5); }
    void online(bool on) {
        device->networkReachability = on ? platform::NetworkReachability::ReachableViaLocalAreaNetwork
                                         : platform::NetworkReachability::NotReachable;
    }
    // Runs until no full-screen ad is open (at most a minute of frames).
    void untilClosed() {
        world.runFrames(1);
        for (int i = 0; i < 3600 && sdk.openAd(); ++i) world.runFrames(1);
    }
    int lines(const std::string& fragment) const { return log.count(fragment); }
    bool has(const std::string& line) const {
        for (const std::string& l : log.lines())
            if (l == line) return true;
        return false;
    }
    // The index of the first line equal to `line` at or after `from`, or -1.
    int indexOf(const std::string& line, int from = 0) const {
        for (size_t i = static_cast<size_t>(from); i < log.lines().size(); ++i)
            if (log.lines()[i] == line) return static_cast<int>(i);
        return -1;
    }
};

}  // namespace ads_test
