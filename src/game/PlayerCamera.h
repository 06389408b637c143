#pragma once
// PlayerCamera: a simple camera holder, independent of the chase camera. Every frame it takes
// the position of PlayerTransform and the turn (its x + InitRotation.x, its y +
// InitRotation.y, 0), where InitRotation is the holder's own Euler angles when it was created.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec.h"

namespace game {

class PlayerCamera : public platform::Component {
  public:
    // The object whose position and turn are copied (scene-set).
    platform::Ref<platform::GameObject> PlayerTransform;

    void Awake() override;
    void Update() override;

    platform::Vec3 initRotation() const { return InitRotation; }

  private:
    platform::Vec3 InitRotation{};
};

}  // namespace game
