#pragma once
// Ads and consent as data: data/ads.toml holds what the scenes set on the ad manager and the
// consent splash (identifiers, banner positions and size, the privacy and more-apps
// addresses) and how the sandboxed ad and consent SDKs behave on this machine (fill, latency
// and show time per ad kind, adapters, the user's behaviour, consent geography and answer).
//
//   AdsSettingsLoad load = loadAdsSettingsFile(defaultAdsSettingsFile());
//   if (!load.ok()) for (auto& f : load.faults) ...;   // one line per fault
//
// Every key is optional (a missing one keeps the default below); an unknown key, a value of
// the wrong type or out of range is a fault.
#include <string>
#include <vector>

#include "ads/AdmobAdsManager.h"
#include "platform/sdk/AdTypes.h"
#include "platform/sdk/ConsentSdk.h"

namespace content {

struct AdsSettings {
    // The ad manager's scene values.
    bool enableTestAds = true;
    bool enableRewardedAds = true;
    platform::AdPosition bannerPos = platform::AdPosition::Bottom;
    platform::AdPosition mediumBannerPos = platform::AdPosition::Bottom;
    ads::AdmobAdsManager::BannerSize bannerSize = ads::AdmobAdsManager::BannerSize::Small;
    ads::AdmobId android, ios, test;
    // The consent splash's addresses.
    std::string privacyLink = "https://example.com/racer/privacy";
    std::string moreAppsLink = "https://example.com/racer/apps";
    // The sandboxes.
    platform::AdSdkSettings sdk;
    platform::ConsentSdkSettings consent;
};

struct AdsSettingsLoad {
    AdsSettings settings;
    std::vector<std::string> faults;
    bool ok() const { return faults.empty(); }
};

AdsSettingsLoad parseAdsSettings(const std::string& text, const std::string& origin);
AdsSettingsLoad loadAdsSettingsFile(const std::string& path);
// The settings file shipped with the game.
std::string defaultAdsSettingsFile();

}  // namespace content
