#pragma once
// Sandbox of the mobile ad SDK with mediation adapters: the operations, callbacks and states
// the game relies on, driven by the frame clock and a seeded random source.
//
//   auto& sdk = AdSdk::of(world);                  // one per world (a WorldSystem)
//   sdk.settings.kind(AdKind::Interstitial).fill = 0.5;
//   sdk.initialize([](const InitializationStatus& s) { ... });   // completes later
//   auto banner = sdk.createBanner("unit", AdSize::Banner(), AdPosition::Bottom);
//   banner->OnBannerAdLoaded = [] { ... };
//   banner->LoadAd(AdRequest{});
//   sdk.loadInterstitial("unit", AdRequest{}, [](std::shared_ptr<InterstitialAd> ad,
//                                                std::optional<LoadAdError> error) { ... });
//
// Every result and event reaches the game in the input step of a later frame, on the frame
// thread (never inside the call that caused it): initialisation after `initLatency`, a load
// after its kind's latency (seconds of unscaled time, so a held clock does not stop them).
// A load is filled with its kind's fill rate, drawn from the sandbox's own seeded generator in
// call order, so the same settings give the same ads. Loads can also be made to fail, with an
// error or with neither ad nor error (failNextLoads).
//
// Consent: each load records whether its request was personalised, which it is only while
// `personalisedAds` is set (the game sets it once the user's consent is obtained or not
// required); before that every request is non-personalised.
//
// While a full-screen ad is open the world's clock is held (TimeState::clockHeld): the game
// stands still behind it, as a phone pauses a game behind an ad.
//
// The settings' chaos (failed shows, duplicated and late callbacks, offline flips) makes the
// sandbox misbehave as real networks do, for the soaks; it is off unless set.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/sdk/AdTypes.h"
#include "platform/sdk/BannerView.h"
#include "platform/sdk/FullScreenAd.h"

namespace platform {

class AdSdk : public WorldSystem {
  public:
    template <class Ad>
    using LoadCallback = std::function<void(std::shared_ptr<Ad>, std::optional<LoadAdError>)>;
    using InitCallback = std::function<void(const InitializationStatus&)>;

    AdSdk();
    ~AdSdk() override;

    static AdSdk& of(World& world);
    static AdSdk* current();  // the current world's SDK, or none

    AdSdkSettings settings;
    // Applies settings.seed to the fill generator (call after changing the seed).
    void reseed();
    bool personalisedAds = false;

    // Operations ------------------------------------------------------------------------------
    void initialize(InitCallback onDone);
    std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, AdPosition position);
    void loadInterstitial(const std::string& unitId, const AdRequest& request,
                          LoadCallback<InterstitialAd> onDone);
    void loadRewarded(const std::string& unitId, const AdRequest& request, LoadCallback<RewardedAd> onDone);
    void loadAppOpen(const std::string& unitId, ScreenOrientation orientation, const AdRequest& request,
                     LoadCallback<AppOpenAd> onDone);
    // The main-thread executor: runs `work` in the input step of the next frame.
    void executeInUpdate(std::function<void()> work);

    // The open full-screen ad -----------------------------------------------------------------
    const FullScreenAd* openAd() const { return open_.get(); }
    double openElapsed() const;  // seconds it has been open
    float openDuration() const;  // seconds it runs (its kind's duration)
    bool openRewardEarned() const { return rewardGiven_; }
    // The close button: ends the open ad now, or as soon as it has opened (a rewarded ad not yet
    // watched to the end earns nothing). A click on it: the clicked event.
    void closeOpenAd();
    void clickOpenAd();
    // A click on a displayed banner: clicked, then its content opens and closes.
    void clickBanner(const BannerView& view);

    // Records and test controls ---------------------------------------------------------------
    enum class LoadFailure { Error, Nothing };
    void failNextLoads(AdKind kind, int n, LoadFailure how = LoadFailure::Error);
    struct LoadRecord {
        AdKind kind;
        std::string unitId;
        bool personalised;
        long frame;
    };
    const std::vector<LoadRecord>& loads() const { return loads_; }
    int loadCount(AdKind kind) const;
    int initializeCalls() const { return initializeCalls_; }
    int pendingResults() const { return static_cast<int>(pending_.size()); }
    // Ad objects made and not yet destroyed (the game must destroy what it replaces).
    int liveAds(AdKind kind) const;
    std::vector<std::shared_ptr<const BannerView>> banners() const;  // live views
    int shows(AdKind kind) const { return shows_[static_cast<size_t>(kind)]; }
    int rewardsEarned() const { return rewardsEarned_; }

    void onInput(World& world) override;

    // Used by the ad objects ------------------------------------------------------------------
    void bannerLoad(BannerView& view);
    void bannerShown(BannerView& view);
    void present(FullScreenAd& ad, std::function<void(const Reward&)> onUserEarnedReward);
    void adDestroyed(FullScreenAd& ad);

    // Offline flips of the chaos settings made so far.
    int offlineFlips() const { return offlineFlips_; }

  private:
    struct Pending {
        double due;  // unscaled time
        long frame;  // frame it was scheduled in; never runs in that frame
        std::function<void()> work;
    };
    // `work` after `delay` seconds; an SDK callback (chaos) may come late or twice.
    void schedule(float delay, std::function<void()> work, bool chaos = true);
    void enqueue(float delay, std::function<void()> work);
    bool chance(double p);
    float upTo(float seconds);
    void flipOnline();
    // Draws the outcome of one load of `kind`: filled, or the error (or neither) it fails with.
    struct Outcome {
        bool filled;
        bool nothing;
        LoadAdError error;
    };
    Outcome drawOutcome(AdKind kind);
    void record(AdKind kind, const std::string& unitId);
    template <class Ad>
    void loadFullScreen(AdKind kind, const std::string& unitId, LoadCallback<Ad> onDone);
    void finishOpenAd(bool byUser);
    void holdClock(bool on);

    World* world_ = nullptr;
    std::mt19937_64 random_;
    std::mt19937_64 chaos_;
    double nextFlip_ = -1;  // unscaled time of the next offline flip; < 0: not drawn yet
    int offlineFlips_ = 0;
    std::map<std::pair<double, std::uint64_t>, Pending> pending_;
    std::uint64_t seq_ = 0;
    int nextId_ = 1;
    int initializeCalls_ = 0;
    std::vector<LoadRecord> loads_;
    std::map<AdKind, std::vector<LoadFailure>> failures_;
    // Like a native SDK, the sandbox keeps every ad object alive until it is destroyed, even
    // when the game has let go of it (its events still arrive).
    std::vector<std::shared_ptr<BannerView>> banners_;
    std::vector<std::shared_ptr<FullScreenAd>> ads_;

    std::shared_ptr<FullScreenAd> open_;
    std::function<void(const Reward&)> onReward_;
    double openedAt_ = 0;
    bool rewardGiven_ = false;
    bool clicked_ = false;
    bool opening_ = false;  // shown, the opened event not yet delivered
    bool closeRequested_ = false;
    int shows_[kAdKindCount] = {};
    int rewardsEarned_ = 0;
};

}  // namespace platform
