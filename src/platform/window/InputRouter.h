#pragma once
// Turns the window's SDL events into the game's input:
//
//   - mouse buttons and motion, and touch fingers (each finger its own pointer), become
//     UiSystem pointer events at the canvas point under them (Canvas::windowToCanvas);
//     mouse events that SDL makes up from touches are dropped, so a tap counts once;
//   - keys: every key reaches UiSystem by name and then the game's `onKey` hook (the game's
//     keyboard shortcuts); P pauses and goes on; F11 switches full screen and Escape leaves
//     it;
//   - losing the window's focus pauses the game.
//
// The sandboxed SDKs' overlay (ads and the consent form, SdkOverlay) gets each pointer press
// first; while it covers the game, the game gets no pointer or key input.
//
// Pausing sets the game time scale to 0 and remembers the scale it had; going on puts it
// back unless the game changed it meanwhile. While paused the game gets no input: a tap on
// the pause overlay's toggles flips one (pausedTap), any other tap or P goes on, F11 and
// Escape still work.
#include <SDL.h>

#include <functional>
#include <map>

#include "platform/core/World.h"
#include "platform/math/Vec.h"

namespace platform::window {

class SdkOverlay;

class InputRouter {
  public:
    struct Requests {
        bool quit = false;
        bool toggleFullscreen = false;
        bool leaveFullscreen = false;
    };

    // `windowSize` is the window's size in the units SDL reports pointer positions in.
    void handle(const SDL_Event& e, platform::World& world, platform::Vec2 windowSize, Requests& out);

    bool paused() const { return paused_; }
    void pause(platform::World& world, const char* why);
    void resume(platform::World& world);
    bool pauseOnFocusLoss = true;
    // Called for every key pressed while not paused, after UiSystem got its name.
    std::function<void(platform::World&, SDL_Keycode)> onKey;
    const SdkOverlay* overlay = nullptr;
    // A tap (canvas point) while paused goes here first; true when it took it (a toggle of the
    // pause overlay), else the tap goes on with the game.
    std::function<bool(platform::World&, platform::Vec2)> pausedTap;

  private:
    void pointer(platform::World& world, int kind, platform::Vec2 windowPoint, platform::Vec2 windowSize,
                 int id);
    int fingerPointer(SDL_FingerID finger, bool lift);

    bool paused_ = false;
    float savedScale_ = 1;
    bool hadFocus_ = false;
    std::map<SDL_FingerID, int> fingers_;
    int nextFinger_ = 1;
    bool overlayHeld_ = false;  // the pointer that went down on the overlay is still down
};

}  // namespace platform::window
