/*
 * Turns the held keys into a deflection of the first active joystick found. The driving_ flag
 * remembers that the keys set the stick, so idle keys release it once and otherwise leave it
 * alone.
 */
#include "app/window/JoystickKeys.h"

#include <cmath>

#include "platform/ui/Joystick.h"

namespace app::window {

platform::Vec2 JoystickKeys::direction(const Uint8* keys) {
    auto held = [&](SDL_Scancode a, SDL_Scancode b) { return keys[a] || keys[b]; };
    platform::Vec2 d{};
    if (held(SDL_SCANCODE_RIGHT, SDL_SCANCODE_D)) d.x += 1;
    // Opposite keys held together cancel out to 0.
    if (held(SDL_SCANCODE_LEFT, SDL_SCANCODE_A)) d.x -= 1;
    if (held(SDL_SCANCODE_UP, SDL_SCANCODE_W)) d.y += 1;
    if (held(SDL_SCANCODE_DOWN, SDL_SCANCODE_S)) d.y -= 1;
    const float length = std::hypot(d.x, d.y);
    // A diagonal (1, 1) becomes about (0.71, 0.71); the zero vector is returned undivided.
    return length > 1 ? platform::Vec2{d.x / length, d.y / length} : d;
}

void JoystickKeys::apply(platform::World& world) {
    apply(world, SDL_GetKeyboardState(nullptr));
}

void JoystickKeys::apply(platform::World& world, const Uint8* keys) {
    platform::Joystick* stick = nullptr;
    for (platform::Joystick* j : world.findObjectsOfType<platform::Joystick>())
        if (j->isActiveAndEnabled()) {
            stick = j;
            break;
        }
    // The flag is dropped without a release, because releasing here would disturb the pointer's
    // hold.
    if (!stick || stick->pointerCenter()) {
        driving_ = false;
        return;
    }
    const platform::Vec2 d = direction(keys);
    if (d.x != 0 || d.y != 0) {
        stick->setDirection(d);
        driving_ = true;
    } else if (driving_) {
        stick->release();
        driving_ = false;
    }
}

}  // namespace app::window
