#include "vehicle/Rotater.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/math/Quat.h"

namespace vehicle {

namespace {
constexpr size_t kTurnedTyres = 2;
}

void Rotater::Start() {
    // Fewer than two wheels is a scene fault: say so once; the wheels that exist still turn.
    if (Tyres.size() < kTurnedTyres)
        platform::Log::error("Rotater on \"" + gameObject().name + "\" has " + std::to_string(Tyres.size()) +
                             " tyres; it turns two");
}

void Rotater::Update() {
    const platform::Vec3 turn = Dic * (Speed * platform::Time::deltaTime());
    if (turn == platform::Vec3::zero()) return;  // leave the rotations untouched, bit for bit
    const platform::Quat delta = platform::Quat::euler(turn);
    for (size_t i = 0; i < kTurnedTyres && i < Tyres.size(); ++i) {
        platform::GameObject* tyre = Tyres[i].get();
        if (!tyre) continue;
        // About the wheel's own axes: the turn is applied after its current local rotation.
        tyre->transform().setLocalRotation((tyre->transform().localRotation() * delta).normalized());
    }
}

}  // namespace vehicle
