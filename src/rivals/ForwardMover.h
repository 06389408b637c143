#pragma once
// ForwardMover: the shared step of Shape1Controller and Shape2Controller, two identical simple
// movers that act only on the object they sit on. Every frame it
//   1. sets the running flag on `animator` when `Character` is set,
//   2. faces world +z, moves at moveSpeed and clamps x to [-9, 9],
//   3. rises 2 units per second while its class's shared climbing flag is set.
// Nothing else in the game refers to these movers; no operation sets their climbing flags.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec.h"

namespace platform {
class Animator;
}

namespace rivals {

class ForwardMover : public platform::Component {
  public:
    float moveSpeed = 5;
    // Touch points and state kept from the scene; nothing reads them.
    platform::Vec3 pointA{};
    platform::Vec3 pointB{};
    bool touchStart = false;
    platform::Ref<platform::Animator> animator;
    // Heading, (0, 0, 90) from the first frame on; only its direction counts.
    platform::Vec3 Destination{};
    // Scene-set: when true the running flag is set every frame.
    bool Character = false;

    static constexpr float kClimbRate = 2;

    void RotateAndMove();
    void Start() override;
    void Update() override;

  protected:
    // The class's shared climbing flag.
    virtual bool climbing() const = 0;
};

}  // namespace rivals
