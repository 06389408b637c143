#pragma once
// The arrow keys and W, A, S, D drive the shown on-screen joystick, as a thumb on it would:
// each held key deflects its axis fully (two together make a diagonal of full length), and
// letting go of every key releases the stick. A stick a pointer holds is left to the pointer.
// Read once a frame from SDL's keyboard state, so holding a key keeps the character walking.
#include <SDL.h>

#include "platform/core/World.h"
#include "platform/math/Vec.h"

namespace app::window {

class JoystickKeys {
  public:
    // The deflection the held keys ask for; `keys` is indexed by SDL scancode.
    static platform::Vec2 direction(const Uint8* keys);
    // Sets or releases the shown joystick from SDL's current keyboard state.
    void apply(platform::World& world);
    void apply(platform::World& world, const Uint8* keys);

  private:
    bool driving_ = false;  // the keys hold the stick
};

}  // namespace app::window
