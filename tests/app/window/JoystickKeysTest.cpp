// Arrows and WASD drive the shown joystick; letting go releases it; a finger on the stick wins.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/window/JoystickKeys.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"

namespace {

using app::window::JoystickKeys;

// A keyboard in the form SDL_GetKeyboardState gives: one byte for each scancode, 1 while held.
struct Keys {
    std::vector<Uint8> state = std::vector<Uint8>(SDL_NUM_SCANCODES, 0);
    // There is no default constructor, so Keys{} comes here with an empty list and means that
    // nothing is held.
    Keys(std::initializer_list<SDL_Scancode> held) {
        for (SDL_Scancode k : held) state[k] = 1;
    }
    // The pointer lasts as long as the Keys object. A temporary passed to apply() lives until that
    // call ends, so the pointer must not be kept beyond it.
    const Uint8* data() const { return state.data(); }
};

TEST(JoystickKeys, EachKeyDeflectsItsAxisAndTwoMakeAFullDiagonal) {
    struct Case {
        Keys keys;
        float x, y;
    };
    // About 0.707, so that d * d + d * d = 1: a diagonal is as long as a single key's push.
    // Opposite keys cancel, and UP with W counts once, giving 1 and not 2.
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {Keys{}, 0, 0},
        {Keys{SDL_SCANCODE_UP}, 0, 1},
        {Keys{SDL_SCANCODE_W}, 0, 1},
        {Keys{SDL_SCANCODE_S}, 0, -1},
        {Keys{SDL_SCANCODE_DOWN}, 0, -1},
        {Keys{SDL_SCANCODE_LEFT}, -1, 0},
        {Keys{SDL_SCANCODE_A}, -1, 0},
        {Keys{SDL_SCANCODE_RIGHT}, 1, 0},
        {Keys{SDL_SCANCODE_D}, 1, 0},
        {Keys{SDL_SCANCODE_UP, SDL_SCANCODE_RIGHT}, d, d},
        {Keys{SDL_SCANCODE_S, SDL_SCANCODE_A}, -d, -d},
        {Keys{SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT}, 0, 0},
        {Keys{SDL_SCANCODE_UP, SDL_SCANCODE_W}, 0, 1},
    };
    for (const Case& c : cases) {
        platform::Vec2 v = JoystickKeys::direction(c.keys.data());
        EXPECT_NEAR(v.x, c.x, 1e-6f);
        EXPECT_NEAR(v.y, c.y, 1e-6f);
    }
}

TEST(JoystickKeys, HeldKeysDriveTheShownStickAndLettingGoReleasesIt) {
    platform::World world;
    world.makeCurrent();
    platform::GameObject& canvas = world.createObject("Canvas");
    canvas.AddComponent<platform::Canvas>();
    platform::GameObject& o = world.createObject("Joystick", &canvas);
    o.AddComponent<platform::RectTransform>().size = {1080, 1280};
    auto& stick = o.AddComponent<platform::Joystick>();
    world.runFrames(1);
    JoystickKeys keys;
    keys.apply(world, Keys{SDL_SCANCODE_LEFT}.data());
    EXPECT_EQ(stick.direction().x, -1);
    keys.apply(world, Keys{}.data());
    EXPECT_FALSE(stick.held());
    // A finger on the stick is not overridden, and letting go of keys does not release it.
    stick.pointerDown({500, 500});
    stick.pointerDrag({600, 500});
    // UP alone would give x = 0, so an x above 0.5 shows that the finger's drag to the right still
    // holds.
    keys.apply(world, Keys{SDL_SCANCODE_UP}.data());
    EXPECT_GT(stick.direction().x, 0.5f);
    // The keys release a stick they were driving themselves; this one is held by the finger and
    // must stay held.
    keys.apply(world, Keys{}.data());
    EXPECT_TRUE(stick.held());
}

}  // namespace
