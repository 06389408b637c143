#pragma once
// NeddleTrigger: the needle of the bonus-multiplier panel. The needle swings over a dial of
// zones tagged "2x" to "6x" (its animation controller turns it); a small 2-D trigger area on
// the needle reports each zone it enters, and that zone's value becomes the multiplier, with
// the multiplied race bonus shown as a preview.
//
// Taking the reward (OnPressReward: the claim, or the multiplier reward of a rewarded video)
// stops the needle where it is, multiplies the saved race bonus by the zone's value, adds it
// to the cash, hides the panel's buttons and runs a one-second count-up; one second after the
// count-up ends the panel hides and the game moves on to the next level.
//
// The reward is taken once per panel: a second call (a second video reward, a press during
// the count-up) would multiply the bonus again and move on twice, skipping a level, so it
// only writes one log line.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {
class Text;
class Animator;
}  // namespace platform

namespace standings {

class NeddleTrigger : public platform::Component {
  public:
    static platform::Ref<NeddleTrigger> Instance;  // set each time the component is enabled

    // Scene-set references; only this component uses them.
    platform::Ref<platform::Text> MultiplierText;     // preview of the multiplied bonus
    platform::Ref<platform::Text> DisplayReward;      // count-up and final reward
    platform::Ref<platform::Animator> _animator;      // swings the needle; disabled to stop it
    platform::Ref<platform::GameObject> RewardImage;  // shown during the count-up
    platform::Ref<platform::GameObject> Buttons;      // the panel's buttons, hidden once claimed

    float Multiplier = 0;        // value of the zone last entered; 0 before any zone
    float Bonus = 0;             // the race bonus (600)
    float Calculate = 0;         // Bonus × Multiplier, the preview
    float totalcoinchecker = 0;  // progress of the count-up, 0..100
    bool CoinChecker = false;    // the count-up runs while set

    static constexpr float kCountUpRate = 100;  // count-up progress per second
    static constexpr float kCountUpLead = 20;   // the count-up shows its progress plus this
    static constexpr float kHideDelay = 1;      // from the end of the count-up to HidePanel

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;

    void OnPressReward();
    void CoinCounter();
    void HidePanel();

    bool rewardTaken() const { return rewardTaken_; }
    // The multiplier of a zone tag, 0 for any other tag.
    static float zoneValue(const std::string& tag);

  private:
    bool rewardTaken_ = false;
};

}  // namespace standings
