#pragma once
// Spins the first two wheel objects of a vehicle about their own axes every frame, by the
// Euler angles Dic × Speed per second.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec.h"

namespace vehicle {

class Rotater : public platform::Component {
  public:
    // The wheels; entries 0 and 1 are turned, further entries are left alone.
    std::vector<platform::Ref<platform::GameObject>> Tyres;
    // Turn per unit of Speed, as Euler angles in degrees.
    platform::Vec3 Dic{};
    // Turn rate multiplier, per second.
    float Speed = 0;

    void Start() override;
    void Update() override;
};

}  // namespace vehicle
