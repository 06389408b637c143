#pragma once
// Tells the player why the racer stopped and what to press. Once the player's racer has stood
// still for kHintAfter seconds of the race (its shown body neither moving along the course nor
// up or down), the revealed form button whose form crosses what stopped it pulses, and the
// stall cue sounds once; a quarter of a second into the stop the button of the form that
// stalled shakes once (the press the rules answered with a stall). The hinted button grows and
// glows green with each pulse, and the stalled form's engine loop drops to kStalledVolume
// until the racer moves again (an engine at full roar would say all is well). Which form
// crosses is read from the terrain x form sheet (content::crossing): the terrain just ahead
// of the body's front when it stands at an edge, else the terrain it stands on.
//
// It only reads the race and changes nothing but the buttons' own scale, turn and colour and
// a loop's volume, and plays a sound: the race runs the same with it as without (headless
// reports do not change).
#include <optional>
#include <vector>

#include "content/CourseLayout.h"
#include "game/FormTable.h"
#include "game/GameManager.h"
#include "platform/core/Component.h"

namespace scenes {

class StallHint : public platform::Component {
  public:
    static constexpr float kHintAfter = 0.5f;    // seconds standing still before the hint
    static constexpr float kShakeAfter = 0.25f;  // ... before the stalled form's button shakes
    static constexpr float kShakeTime = 0.4f;
    static constexpr float kPulseRate = 2.5f;    // pulses a second
    static constexpr float kPulseScale = 0.14f;  // how much larger the button grows at its peak
    static constexpr platform::Color kPulseColour{0.55f, 1.0f, 0.50f, 1};  // its colour at the peak
    static constexpr float kStalledVolume = 0.35f;
    // A body whose front is this close to the next terrain stands at its edge.
    static constexpr float kEdge = 2.5f;

    platform::Ref<game::GameManager> manager;
    std::vector<content::CourseLayout> layouts;  // per level index
    platform::Ref<platform::AudioSource> cue;    // the stall cue, played once a stop

    // The offered form (not `current`) whose crossing gets the racer on, for a body of form
    // `current` whose origin is at z; the fastest where several do (on a tie, one that goes on
    // from it rather than stop where it ends). None when no offered form
    // crosses the terrain that stopped it.
    static std::optional<game::Form> hintFor(const content::CourseLayout& layout, float z, game::Form current,
                                             const std::vector<game::Form>& offered);
    // The button object of a form that is shown now, if any.
    static platform::GameObject* shownButton(const game::GameManager& gm, game::Form form);

    // The button pulsing now, and the one shaking (none when there is none).
    const platform::GameObject* pulsing() const { return pulsing_.get(); }
    // Seconds the hint has pulsed (0 when none pulses): its first peak is at half a pulse.
    float pulsingFor() const { return pulsing_ ? pulseTime_ : 0; }
    const platform::GameObject* shaking() const { return shaking_.get(); }
    // Stops the racer stood through long enough for a hint, this scene life.
    int hintsShown() const { return hints_; }

    void LateUpdate() override;

  private:
    void settle(platform::Ref<platform::GameObject>& button);
    void clear();

    double stillSince_ = -1;
    float lastZ_ = 0, lastY_ = 0;
    bool shaken_ = false, hinted_ = false;
    double shakeStart_ = 0;
    float pulseTime_ = 0;
    platform::Color pulseColour_{};                 // the pulsing button's own colour, put back after
    platform::Ref<platform::AudioSource> quieted_;  // the stalled form's loop, and its volume
    float quietedFrom_ = 1;
    platform::Ref<platform::GameObject> pulsing_, shaking_;
    int hints_ = 0;
};

}  // namespace scenes
