#pragma once
// InterstitialMatching: a loading panel whose bar leads into an interstitial before the game
// moves on. A `Game1` panel leads to the next level, a `Game2` panel from the cash hub to the
// next run.
//
// When enabled it becomes `ins` (the ad manager speeds up its bar when an interstitial loads)
// and requests an interstitial if none is ready; offline it hides at once and moves on. Once
// its bar completes it shows the interstitial if one is ready and always moves on 0.5 s of game
// time later ("Delay" for Game1, "DelayG" for Game2), so the game never waits on an ad or a
// handler that is not there; opened again before the scene moves on it does nothing, so a
// level is never skipped. The game is reached through the hooks `pressNext` and `pressRun`,
// which the scene binds to the level flow's next and run operations.
#include <functional>

#include "ads/LoadingBar.h"
#include "ads/MediationHandler.h"
#include "platform/core/Component.h"

namespace ads {

class InterstitialMatching : public platform::Component {
  public:
    static platform::Ref<InterstitialMatching> ins;
    platform::Ref<platform::Slider> SliderBar;
    platform::Ref<platform::Text> loadingTxt;
    float Loading_Time = kDefaultLoadingTime;
    platform::Ref<MediationHandler> mediation;
    bool once = false;
    bool Game1 = false;
    bool Game2 = false;

    // The level flow's "next" and "run" operations (GameManager::OnPressNext / OnPressRun).
    static std::function<void()> pressNext;
    static std::function<void()> pressRun;

    void OnEnable() override;
    void LateUpdate() override;
    void DelayG();
    void Delay();

    // True once this panel has led the game on (or scheduled it): opened again in the same
    // scene life (a second press of a next button) it closes at once, so the game moves on once.
    bool movedOn() const { return movedOn_; }

    // Seconds between a completed bar and the move-on.
    static constexpr float kMoveOnDelay = 0.5f;
    // Bar speed when the interstitial is ready before the bar starts.
    static constexpr float kReadySpeed = 9;

  private:
    bool movedOn_ = false;
};

}  // namespace ads
