#pragma once
// The full-screen ads of the ad SDK sandbox: interstitial, rewarded and app-open ads, loaded
// through AdSdk (loadInterstitial, loadRewarded, loadAppOpen), shown once each.
//
// Show() opens the ad in a later frame: opened, impression and paid events; while it is open
// the game's clock is held (AdSdk::openAd()). It ends by the sandbox's user (AdSdkSettings) or,
// at the window, by AdSdk::closeOpenAd(): a rewarded ad earns its reward only once it has run
// its whole duration. An ad that cannot be shown (already shown, destroyed, another ad open, a
// show failure set in the settings) reports "failed to show" with a message instead. Events
// reach the game on the frame thread and never after Destroy().
#include <functional>
#include <memory>
#include <string>

#include "platform/sdk/AdTypes.h"

namespace platform {

class AdSdk;

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
  public:
    virtual ~FullScreenAd() = default;

    // Events, as the SDK names them.
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    std::function<void(const AdError&)> OnAdFullScreenContentFailed;
    std::function<void(const AdValue&)> OnAdPaid;

    // Loaded, never shown and not destroyed.
    bool CanShowAd() const { return !destroyed_ && !shown_; }
    void Destroy();

    AdKind kind() const { return kind_; }
    int id() const { return id_; }
    const std::string& adUnitId() const { return unitId_; }
    bool destroyed() const { return destroyed_; }
    bool shown() const { return shown_; }
    bool personalised() const { return personalised_; }

    // Used by AdSdk ---------------------------------------------------------------------------
    FullScreenAd(AdSdk* sdk, AdKind kind, int id, std::string unitId, bool personalised);
    void detach() { sdk_ = nullptr; }

  protected:
    void present(std::function<void(const Reward&)> onUserEarnedReward);

  private:
    friend class AdSdk;
    AdSdk* sdk_;
    AdKind kind_;
    int id_;
    std::string unitId_;
    bool personalised_;
    bool destroyed_ = false;
    bool shown_ = false;
};

class InterstitialAd : public FullScreenAd {
  public:
    using FullScreenAd::FullScreenAd;
    void Show() { present({}); }
};

class RewardedAd : public FullScreenAd {
  public:
    using FullScreenAd::FullScreenAd;
    // `onUserEarnedReward` runs once, when the ad has been watched to the end.
    void Show(std::function<void(const Reward&)> onUserEarnedReward) {
        present(std::move(onUserEarnedReward));
    }
    Reward GetRewardItem() const { return {}; }
};

class AppOpenAd : public FullScreenAd {
  public:
    using FullScreenAd::FullScreenAd;
    void Show() { present({}); }
};

}  // namespace platform
