/*
 * Keeps a banner's state and decides when its ad counts as seen. A successful load makes an
 * impression due, and the later of load and Show() records it through maybeRecordImpression().
 */
#include "platform/sdk/BannerView.h"

#include "platform/sdk/AdSdk.h"

namespace platform {

namespace {

// Runs a copy of the handler: the handler may replace or destroy what it was set on.
template <class F, class... A>
void fire(const F& handler, A&&... args) {
    F copy = handler;
    if (copy) copy(std::forward<A>(args)...);
}

}  // namespace

BannerView::BannerView(AdSdk* sdk, int id, std::string unitId, AdSize size, AdPosition position, int widthDp,
                       int heightDp)
    : sdk_(sdk),
      id_(id),
      unitId_(std::move(unitId)),
      size_(size),
      position_(position),
      widthDp_(widthDp),
      heightDp_(heightDp) {}

void BannerView::LoadAd(const AdRequest&) {
    if (destroyed_ || !sdk_) return;
    sdk_->bannerLoad(*this);
}

void BannerView::Show() {
    if (destroyed_) return;
    hidden_ = false;
    // Covers an ad that finished loading while the view was hidden.
    maybeRecordImpression();
}

void BannerView::Hide() {
    if (destroyed_) return;
    hidden_ = true;
}

void BannerView::SetPosition(AdPosition position) {
    if (destroyed_) return;
    position_ = position;
}

void BannerView::Destroy() {
    destroyed_ = true;
    loading_ = false;
}

void BannerView::loadFinished(bool filled, const LoadAdError& error) {
    loading_ = false;
    hasAd_ = filled;
    if (!filled) {
        fire(OnBannerAdLoadFailed, error);
        return;
    }
    impressionDue_ = true;
    fire(OnBannerAdLoaded);
    // Runs after the handler, which may have hidden or destroyed the view; the check inside then
    // records nothing.
    maybeRecordImpression();
}

void BannerView::maybeRecordImpression() {
    if (!displaying() || !impressionDue_ || !sdk_) return;
    // Cleared before the SDK is told, so each successful load yields at most one impression,
    // however often the view is hidden and shown.
    impressionDue_ = false;
    ++impressions_;
    sdk_->bannerShown(*this);
}

}  // namespace platform
