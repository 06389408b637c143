#pragma once
// A banner view of the ad SDK sandbox: made by AdSdk::createBanner at a size and an anchor,
// loaded with a request, shown, hidden, moved and destroyed by the game.
//
// A view is displayed as soon as an ad has been loaded into it, unless it has been hidden;
// Show() undoes Hide(). A view whose load failed or is still running can be shown too: it is
// then an empty strip (nothing is drawn in it). Every event reaches the game in the input step
// of a later frame, on the frame thread, and never after Destroy().
#include <functional>
#include <memory>
#include <string>

#include "platform/sdk/AdTypes.h"

namespace platform {

class AdSdk;

class BannerView : public std::enable_shared_from_this<BannerView> {
  public:
    // Events, as the SDK names them.
    std::function<void()> OnBannerAdLoaded;
    std::function<void(const LoadAdError&)> OnBannerAdLoadFailed;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdValue&)> OnAdPaid;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void SetPosition(AdPosition position);
    void Destroy();

    // State, for the window and for tests.
    int id() const { return id_; }
    const std::string& adUnitId() const { return unitId_; }
    AdSize size() const { return size_; }
    int widthDp() const { return widthDp_; }  // resolved from the size at creation
    int heightDp() const { return heightDp_; }
    AdPosition position() const { return position_; }
    bool hidden() const { return hidden_; }
    bool hasAd() const { return hasAd_; }  // the last load succeeded
    bool loading() const { return loading_; }
    bool destroyed() const { return destroyed_; }
    bool personalised() const { return personalised_; }  // the last load's request
    // On screen: not destroyed, not hidden, with an ad in it.
    bool displaying() const { return !destroyed_ && !hidden_ && hasAd_; }
    int impressions() const { return impressions_; }

    // Used by AdSdk ---------------------------------------------------------------------------
    BannerView(AdSdk* sdk, int id, std::string unitId, AdSize size, AdPosition position, int widthDp,
               int heightDp);
    void detach() { sdk_ = nullptr; }

  private:
    friend class AdSdk;
    void loadFinished(bool filled, const LoadAdError& error);
    void maybeRecordImpression();

    AdSdk* sdk_;
    int id_;
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    int widthDp_, heightDp_;
    bool hidden_ = false;
    bool hasAd_ = false;
    bool loading_ = false;
    bool destroyed_ = false;
    bool personalised_ = false;
    bool impressionDue_ = false;  // the loaded ad has not been seen yet
    int loadSerial_ = 0;          // a newer load supersedes an older one still running
    int impressions_ = 0;
};

}  // namespace platform
