#pragma once
// What the player sees and hears of a form switch: each time the player's racer shows another
// form's body, a puff bursts where the new body stands, the new body pops (drawn a little
// small, overshooting, then at its size, over kPopTime) and the switch sound plays once.
//
// The pop only changes how the body is drawn (MeshRenderer::drawScale), never its transform,
// so its colliders and the race stay exactly as they are.
#include <optional>

#include "game/FormTable.h"
#include "game/GameManager.h"
#include "platform/core/Component.h"

namespace scenes {

class SwitchFeedback : public platform::Component {
  public:
    static constexpr float kPopTime = 0.3f;
    static constexpr float kPuffTime = 0.6f;

    platform::Ref<game::GameManager> manager;
    platform::Ref<platform::GameObject> puff;  // the burst, hidden until a switch
    platform::Ref<platform::AudioSource> sound;

    // The body's drawn scale t seconds after the switch (1 from kPopTime on).
    static float popScale(float t);
    int switchesSeen() const { return switches_; }

    void LateUpdate() override;

  private:
    std::optional<game::Form> form_;
    platform::Ref<platform::GameObject> popped_;
    double switchedAt_ = -1;
    bool puffAgain_ = false;  // the puff was up: hidden a frame, so its burst starts afresh
    int switches_ = 0;
};

}  // namespace scenes
