#pragma once
// The race's big words: "GO" as the run starts (popping in, then fading after kGoTime) and
// "FINISH" from the moment the player's racer crosses the line until the standings open.
#include "game/GameManager.h"
#include "platform/core/Component.h"

namespace scenes {

class RaceBanner : public platform::Component {
  public:
    static constexpr float kGoTime = 1.2f;

    platform::Ref<game::GameManager> manager;
    platform::Ref<platform::GameObject> go, finish;  // the two labels, hidden at first

    void LateUpdate() override;

  private:
    bool began_ = false, finished_ = false;
    double goAt_ = -1;
};

}  // namespace scenes
