#pragma once
// The page's input as the window's input: the browser's touch, mouse, keyboard, focus and
// visibility events (emscripten's HTML5 events on the canvas and the page) become the SDL
// events the desktop window reads, so the same InputRouter turns them into the game's input:
//
//   touchstart / touchmove / touchend      finger down, motion, up (each touch its own finger),
//                                          at the point on the canvas, as a share of its size
//   mousedown / mousemove / mouseup        the left button and the motion while it is held
//   keydown / keyup                        the key by its place on the keyboard (letters,
//                                          digits, the keypad's, Space, Enter, Escape, the
//                                          arrows), as SDL's key code and scan code
//   blur / focus                           the window losing and gaining focus
//
// The page's own handling of those events is turned off where the game takes them (no
// scrolling, zooming or long-press menus on the canvas; no page scroll by Space or the
// arrows); the browser's own keys (reload, developer tools, its full screen) keep working.
//
// The page going hidden (another tab, the phone's home screen) is reported apart
// (takeVisibilityChange), for the runner pauses the game and its sound then.
//
// The shared code asks SDL for two things the browser backend answers itself, from these
// events: SDL_GetKeyName (the key's name, as SDL2 names it) and SDL_GetKeyboardState (the keys
// held now, by scan code).
#include <SDL.h>

#include <optional>
#include <vector>

namespace platform::window {

class BrowserInput {
  public:
    BrowserInput();
    ~BrowserInput();
    BrowserInput(const BrowserInput&) = delete;
    BrowserInput& operator=(const BrowserInput&) = delete;

    // The events that came since the last call, oldest first.
    std::vector<SDL_Event> take();
    // Whether the page was hidden (true) or shown again (false) since the last call.
    std::optional<bool> takeVisibilityChange();
    // Whether the person has touched, clicked or typed yet (the browser lets sound start only then).
    bool interacted() const { return interacted_; }

  private:
    friend struct BrowserInputEvents;
    std::vector<SDL_Event> events_;
    std::optional<bool> hidden_;
    bool interacted_ = false;
};

}  // namespace platform::window
