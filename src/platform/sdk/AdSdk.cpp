/*
 * Simulates an ad service inside a world: each load is recorded, its outcome drawn at once and its
 * callback queued on unscaled time. Once a frame onInput runs the due work, then acts as the user
 * of the open full-screen ad. One such ad is open at a time: present holds the game clock, a
 * queued event marks it opened, and finishOpenAd or adDestroyed releases the clock. Queued work
 * waits for a later frame, so load callbacks never run inside the call that asked for them. Fills
 * and disturbances draw from separate random streams, so one does not shift the other.
 */
#include "platform/sdk/AdSdk.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/device/Device.h"

namespace platform {

namespace {

// Slack for comparing times built up from frame steps, so a rounding error does not put an event
// off by a frame.
constexpr double kEpsilon = 1e-9;
constexpr float kClickAfter = 1;  // seconds into a shown ad at which AdUser::Click clicks

template <class F, class... A>
void fire(const F& handler, A&&... args) {
    F copy = handler;  // the handler may replace or destroy what it was set on
    if (copy) copy(std::forward<A>(args)...);
}

}  // namespace

const char* adKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Banner:
            return "banner";
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Rewarded:
            return "rewarded";
        case AdKind::AppOpen:
            return "app-open";
    }
    return "?";
}

const char* adPositionName(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return "Top";
        case AdPosition::Bottom:
            return "Bottom";
        case AdPosition::TopLeft:
            return "TopLeft";
        case AdPosition::TopRight:
            return "TopRight";
        case AdPosition::BottomLeft:
            return "BottomLeft";
        case AdPosition::BottomRight:
            return "BottomRight";
        case AdPosition::Center:
            return "Center";
    }
    return "?";
}

AdSdk::AdSdk() {
    reseed();
}

AdSdk::~AdSdk() {
    // The game may hold ad objects longer than the world: they go quiet.
    for (auto& v : banners_) v->detach();
    for (auto& a : ads_) a->detach();
    // An ad may still be open here, and its hold on the clock must not outlast the SDK.
    if (world_) world_->time().clockHeld = false;
}

AdSdk& AdSdk::of(World& world) {
    AdSdk& sdk = world.system<AdSdk>();
    // The constructor is given no world, and enqueue asserts that there is one, so it is set on
    // every access.
    sdk.world_ = &world;
    return sdk;
}

AdSdk* AdSdk::current() {
    World* w = World::current();
    return w ? &of(*w) : nullptr;
}

// The constructor seeds from the settings as they are then; a seed changed later counts only after
// another call. The second seed differs so that the two streams do not run in step.
void AdSdk::reseed() {
    random_.seed(settings.seed);
    chaos_.seed(settings.seed ^ 0x9e3779b97f4a7c15ull);
}

// Draws nothing when p is 0 or less, so a disturbance that is switched off leaves the sequence of
// the others unchanged.
bool AdSdk::chance(double p) {
    return p > 0 && std::uniform_real_distribution<double>(0, 1)(chaos_) < p;
}

float AdSdk::upTo(float seconds) {
    return seconds > 0 ? std::uniform_real_distribution<float>(0, seconds)(chaos_) : 0.0f;
}

void AdSdk::enqueue(float delay, std::function<void()> work) {
    assert(world_ && "reach the SDK through AdSdk::of(world)");
    double due = world_->time().unscaledTime + std::max(0.0f, delay);
    // The running number keeps work due at the same moment in the order it was queued; the frame
    // count lets onInput hold it back until a later frame.
    pending_.emplace(std::make_pair(due, seq_++), Pending{due, world_->time().frameCount, std::move(work)});
}

// With chaos on, the work may come late, twice or both, so what is passed must bear running again.
// With delay 0.5 and lateBy 2, the work is due by 2.5 at the latest and its duplicate by 4.5.
void AdSdk::schedule(float delay, std::function<void()> work, bool chaos) {
    if (chaos && chance(settings.lateChance)) delay += upTo(settings.lateBy);
    // Queued before the line below moves the work away.
    if (chaos && chance(settings.duplicateChance))
        enqueue(delay + upTo(std::max(1.0f, settings.lateBy)), work);
    enqueue(delay, std::move(work));
}

void AdSdk::flipOnline() {
    const bool offline = !Device::offlineOverride();
    Device::setOfflineOverride(offline);
    ++offlineFlips_;
}

// Operations ----------------------------------------------------------------------------------

void AdSdk::initialize(InitCallback onDone) {
    ++initializeCalls_;
    // The adapter settings are read when this runs, so changes made during the latency show up in
    // the status.
    schedule(settings.initLatency, [this, onDone = std::move(onDone)] {
        InitializationStatus status;
        for (const AdapterSetting& a : settings.adapters)
            status.adapters[a.name] = {a.ready ? AdapterState::Ready : AdapterState::NotReady, a.description,
                                       0};
        fire(onDone, status);
    });
}

std::shared_ptr<BannerView> AdSdk::createBanner(const std::string& unitId, AdSize size, AdPosition position) {
    int width = size.width == AdSize::kFullWidth ? settings.screenWidthDp : size.width;
    int height = size.height;
    // The limits are inclusive: a screen 720 high still gets 50, one of 721 gets 90.
    if (size.type == AdSize::Type::Smart)
        height = settings.screenHeightDp <= 400 ? 32 : settings.screenHeightDp <= 720 ? 50 : 90;
    // 15% of the width within limits: width 320 gives 48, raised to 50; 400 gives 60; anything
    // from 600 up gives 90.
    if (size.type == AdSize::Type::AnchoredAdaptive)
        height = std::clamp(static_cast<int>(std::lround(width * 0.15)), 50, 90);
    auto view = std::make_shared<BannerView>(this, nextId_++, unitId, size, position, width, height);
    // The shared pointer keeps a banner that the game lets go of alive until it is destroyed and
    // onInput prunes it.
    banners_.push_back(view);
    return view;
}

void AdSdk::record(AdKind kind, const std::string& unitId) {
    loads_.push_back({kind, unitId, personalisedAds, world_ ? world_->time().frameCount : 0});
}

AdSdk::Outcome AdSdk::drawOutcome(AdKind kind) {
    // The draw is made for every load, injected failure or not, so one injected failure does
    // not shift the fills of the loads after it.
    double roll = std::uniform_real_distribution<double>(0, 1)(random_);
    auto& queued = failures_[kind];
    if (!queued.empty()) {
        LoadFailure how = queued.front();
        queued.erase(queued.begin());
        // Neither filled nor an error: a full-screen load then reports no ad and no error, while
        // bannerLoad puts an internal error in its place.
        if (how == LoadFailure::Nothing) return {false, true, {}};
        return {false, false, {.code = 2, .message = "Network error."}};
    }
    // With fill 0.8 a roll of 0.75 brings an ad and a roll of 0.8 does not; a fill of 0 never
    // does.
    if (roll < settings.kind(kind).fill) return {true, false, {}};
    return {false, false, {.code = 3, .message = "Request Error: No ad to show."}};
}

// Entries queue behind those already there, and each is used up by one load of that kind; n of 0
// or less adds nothing.
void AdSdk::failNextLoads(AdKind kind, int n, LoadFailure how) {
    for (int i = 0; i < n; ++i) failures_[kind].push_back(how);
}

void AdSdk::bannerLoad(BannerView& view) {
    record(AdKind::Banner, view.adUnitId());
    view.loading_ = true;
    view.personalised_ = personalisedAds;
    // A newer load raises the serial, so the result of an earlier one still in the queue is
    // dropped when it comes due.
    int serial = ++view.loadSerial_;
    Outcome outcome = drawOutcome(AdKind::Banner);
    std::weak_ptr<BannerView> weak = view.weak_from_this();
    schedule(settings.kind(AdKind::Banner).latency, [weak, serial, outcome] {
        auto v = weak.lock();
        if (!v || v->destroyed() || v->loadSerial_ != serial) return;
        LoadAdError error = outcome.error;
        if (outcome.nothing) error = {.code = 0, .message = "Internal error."};
        v->loadFinished(outcome.filled, error);
    });
}

void AdSdk::bannerShown(BannerView& view) {
    std::weak_ptr<BannerView> weak = view.weak_from_this();
    AdValue value{.value = settings.kind(AdKind::Banner).paidMicros};
    schedule(0, [weak, value] {
        // The lock keeps the view alive while its handlers run. They may destroy it, so the check
        // is repeated before the second event.
        auto v = weak.lock();
        if (!v || v->destroyed()) return;
        fire(v->OnAdImpressionRecorded);
        if (!v->destroyed()) fire(v->OnAdPaid, value);
    });
}

void AdSdk::clickBanner(const BannerView& view) {
    if (!view.displaying()) return;
    std::weak_ptr<const BannerView> weak = view.weak_from_this();
    // All three events come in one go. Unlike a full-screen ad, a clicked banner neither holds the
    // clock nor sets open_.
    schedule(0, [weak] {
        auto v = weak.lock();
        if (!v || v->destroyed()) return;
        fire(v->OnAdClicked);
        if (!v->destroyed()) fire(v->OnAdFullScreenContentOpened);
        if (!v->destroyed()) fire(v->OnAdFullScreenContentClosed);
    });
}

template <class Ad>
void AdSdk::loadFullScreen(AdKind kind, const std::string& unitId, LoadCallback<Ad> onDone) {
    record(kind, unitId);
    // Drawn at the request, so the fills follow the order of the loads and not the order in which
    // their results arrive.
    Outcome outcome = drawOutcome(kind);
    bool personalised = personalisedAds;
    schedule(settings.kind(kind).latency,
             [this, kind, unitId, outcome, personalised, onDone = std::move(onDone)] {
                 if (outcome.filled) {
                     // The ad is made on delivery, so a duplicated delivery calls onDone again
                     // with a second ad that has its own id.
                     auto ad = std::make_shared<Ad>(this, kind, nextId_++, unitId, personalised);
                     ads_.push_back(ad);
                     fire(onDone, ad, std::nullopt);
                 } else if (outcome.nothing) {
                     // Both arguments are empty here, so a caller must test the ad itself and not
                     // rely on an error being set.
                     fire(onDone, std::shared_ptr<Ad>(), std::nullopt);
                 } else {
                     fire(onDone, std::shared_ptr<Ad>(), std::optional<LoadAdError>(outcome.error));
                 }
             });
}

void AdSdk::loadInterstitial(const std::string& unitId, const AdRequest&,
                             LoadCallback<InterstitialAd> onDone) {
    loadFullScreen<InterstitialAd>(AdKind::Interstitial, unitId, std::move(onDone));
}

void AdSdk::loadRewarded(const std::string& unitId, const AdRequest&, LoadCallback<RewardedAd> onDone) {
    loadFullScreen<RewardedAd>(AdKind::Rewarded, unitId, std::move(onDone));
}

void AdSdk::loadAppOpen(const std::string& unitId, ScreenOrientation, const AdRequest&,
                        LoadCallback<AppOpenAd> onDone) {
    loadFullScreen<AppOpenAd>(AdKind::AppOpen, unitId, std::move(onDone));
}

void AdSdk::executeInUpdate(std::function<void()> work) {
    schedule(0, std::move(work), false);  // the game's own work runs once, on time
}

// Showing ---------------------------------------------------------------------------------------

void AdSdk::present(FullScreenAd& ad, std::function<void(const Reward&)> onUserEarnedReward) {
    std::weak_ptr<FullScreenAd> weak = ad.weak_from_this();
    // Refusals go through the queue too, so the failure handler does not run inside present.
    auto failWith = [&](std::string message) {
        AdError error{.code = 1, .message = std::move(message)};
        schedule(0, [weak, error] {
            auto a = weak.lock();
            if (a && !a->destroyed()) fire(a->OnAdFullScreenContentFailed, error);
        });
    };
    if (ad.shown_) return failWith("The ad has already been shown.");
    // This refusal and the next leave shown_ unset, so the same ad can be shown later.
    if (open_) return failWith("Another full-screen ad is already showing.");
    if (settings.failShows || chance(settings.failShowChance)) return failWith("The ad could not be shown.");
    ad.shown_ = true;
    ++shows_[static_cast<size_t>(ad.kind())];
    // Shares ownership, so the ad lives while it is on screen even if the game drops its own
    // pointer.
    open_ = ad.shared_from_this();
    onReward_ = std::move(onUserEarnedReward);
    // Set until the opened event runs in a later frame. Meanwhile openElapsed stays 0, clicks are
    // ignored and a close is only remembered.
    opening_ = true;
    // On screen from now, whenever its opened event comes: the game stands still behind it.
    holdClock(true);
    rewardGiven_ = clicked_ = closeRequested_ = false;
    AdValue value{.value = settings.kind(ad.kind()).paidMicros};
    schedule(0, [this, weak, value] {
        auto a = weak.lock();
        // Drops the event when the ad has been closed or destroyed in the meantime, which also
        // stops a duplicate that arrives after the end.
        if (!a || a != open_) return;
        if (!opening_) {
            fire(a->OnAdFullScreenContentOpened);  // a duplicate: the event again, nothing else
            return;
        }
        opening_ = false;
        // Watching time counts from the opened event, so a late one does not shorten the ad.
        openedAt_ = world_->time().unscaledTime;
        fire(a->OnAdFullScreenContentOpened);
        if (!a->destroyed()) fire(a->OnAdImpressionRecorded);
        if (!a->destroyed()) fire(a->OnAdPaid, value);
        // A handler above may already have closed the ad, hence the test that it is still the open
        // one.
        if (closeRequested_ && open_ == a) finishOpenAd(true);  // closed the moment it came up
    });
}

void AdSdk::adDestroyed(FullScreenAd& ad) {
    // An ad that is not on screen holds neither the clock nor the reward callback, so there is
    // nothing to undo.
    if (open_.get() != &ad) return;
    // Gone while open: it ends without a word.
    open_.reset();
    onReward_ = {};
    opening_ = false;
    holdClock(false);
}

double AdSdk::openElapsed() const {
    if (!open_ || opening_ || !world_) return 0;
    return world_->time().unscaledTime - openedAt_;
}

float AdSdk::openDuration() const {
    return open_ ? settings.kind(open_->kind()).duration : 0;
}

void AdSdk::closeOpenAd() {
    if (!open_) return;
    if (opening_)
        closeRequested_ = true;  // on screen already, its opened event still to come
    else
        finishOpenAd(true);
}

void AdSdk::clickOpenAd() {
    if (!open_ || opening_) return;
    fire(open_->OnAdClicked);
}

void AdSdk::finishOpenAd(bool) {
    // The open state is cleared before the closed event fires, so its handler can show another ad
    // at once; present would refuse while open_ is set. The local pointer keeps the ad alive until
    // the end.
    std::shared_ptr<FullScreenAd> ad = std::move(open_);
    open_.reset();
    closeRequested_ = false;
    onReward_ = {};
    holdClock(false);
    if (ad && !ad->destroyed()) fire(ad->OnAdFullScreenContentClosed);
    if (ad && chance(settings.duplicateChance)) {
        std::weak_ptr<FullScreenAd> weak = ad;
        // Only the event is repeated. The clock and open_ are left alone, as another ad may be on
        // screen by then.
        enqueue(upTo(std::max(1.0f, settings.lateBy)), [weak] {
            auto a = weak.lock();
            if (a && !a->destroyed()) fire(a->OnAdFullScreenContentClosed);
        });
    }
}

void AdSdk::holdClock(bool on) {
    if (world_) world_->time().clockHeld = on;
}

// The frame ------------------------------------------------------------------------------------

void AdSdk::onInput(World& world) {
    world_ = &world;
    const TimeState& t = world.time();
    if (settings.offlineFlipEvery > 0) {
        // A negative value means no flip is planned yet. Gaps are drawn from 0 to twice the
        // setting, so they average the setting: 30 gives gaps of 0 to 60 seconds.
        if (nextFlip_ < 0) nextFlip_ = t.unscaledTime + upTo(2 * settings.offlineFlipEvery);
        if (t.unscaledTime >= nextFlip_) {
            flipOnline();
            nextFlip_ = t.unscaledTime + upTo(2 * settings.offlineFlipEvery);
        }
    }
    // Take the due work out first: it may schedule more (which waits for a later frame).
    std::vector<std::function<void()>> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // Entries are sorted by due time, so the first one still to come ends the search.
        if (it->first.first > t.unscaledTime + kEpsilon) break;
        // Work queued earlier in this same frame stays for the next one, even with no delay.
        if (it->second.frame < t.frameCount) {
            due.push_back(std::move(it->second.work));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& work : due) work();
    // Pruned after the callbacks, since those may destroy banners and ads.
    std::erase_if(banners_, [](const auto& v) { return v->destroyed(); });
    std::erase_if(ads_, [&](const auto& a) { return a->destroyed() && a != open_; });

    if (!open_ || opening_) return;
    if (open_->destroyed()) {
        adDestroyed(*open_);
        return;
    }
    const double elapsed = openElapsed();
    const float duration = openDuration();
    // Gives the reward at most once per showing, and only for a rewarded ad; a duplicate repeats
    // the callback without raising the count.
    auto earn = [this] {
        if (rewardGiven_ || open_->kind() != AdKind::Rewarded) return;
        rewardGiven_ = true;
        ++rewardsEarned_;
        // Copied because the callback may close the ad, which clears onReward_.
        auto reward = onReward_;
        if (reward) reward(Reward{});
        if (reward && chance(settings.duplicateChance))
            enqueue(upTo(std::max(1.0f, settings.lateBy)), [reward] { reward(Reward{}); });
    };
    // The reward still falls due at full duration, but the ad then stays open until the game
    // closes or destroys it.
    if (!settings.autoComplete) {
        if (elapsed + kEpsilon >= duration) earn();
        return;
    }
    switch (settings.user) {
        case AdUser::Click:
            if (!clicked_ && elapsed + kEpsilon >= kClickAfter) {
                clicked_ = true;
                fire(open_->OnAdClicked);
                // The click handler may have closed the ad, and the code below needs it.
                if (!open_) return;
            }
            [[fallthrough]];
        case AdUser::Watch:
            if (elapsed + kEpsilon >= duration) {
                // The reward comes before the closed event; its callback may close the ad itself,
                // so open_ is tested again.
                earn();
                if (open_) finishOpenAd(false);
            }
            break;
        case AdUser::CloseEarly:
            // With closeEarlyAfter 10 and duration 5 the ad closes at 5. No reward is given on
            // this path, even at full duration.
            if (elapsed + kEpsilon >= std::min(settings.closeEarlyAfter, duration)) finishOpenAd(true);
            break;
    }
}

// Counts requests, so loads that failed are included.
int AdSdk::loadCount(AdKind kind) const {
    return static_cast<int>(
        std::count_if(loads_.begin(), loads_.end(), [&](const LoadRecord& r) { return r.kind == kind; }));
}

// Destroyed ads stay listed until onInput prunes them, so they are filtered out here; ads already
// shown count until destroyed.
int AdSdk::liveAds(AdKind kind) const {
    if (kind == AdKind::Banner)
        return static_cast<int>(
            std::count_if(banners_.begin(), banners_.end(), [](const auto& v) { return !v->destroyed(); }));
    return static_cast<int>(std::count_if(
        ads_.begin(), ads_.end(), [&](const auto& a) { return !a->destroyed() && a->kind() == kind; }));
}

std::vector<std::shared_ptr<const BannerView>> AdSdk::banners() const {
    std::vector<std::shared_ptr<const BannerView>> out;
    for (auto& v : banners_)
        if (!v->destroyed()) out.push_back(v);
    return out;
}

}  // namespace platform
