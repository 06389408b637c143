#pragma once
// DoubleReward: sits on the bonus-multiplier panel and holds its decline button. It has no
// behaviour of its own: the decline button is bound in the scene to moving on to the next
// level, without the multiplied reward.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace standings {

class DoubleReward : public platform::Component {
  public:
    platform::Ref<platform::GameObject> NoThanksButton;  // scene-set; no operation uses it
};

}  // namespace standings
