/*
 * Sorts SDL events into window requests, pausing, and pointer and key input for the game. handle()
 * deals with each event type and answers quit and full-screen keys through Requests, leaving the
 * caller to act on them. Mouse and finger events that pass the pause check go through pointer(),
 * which offers presses to the overlay before queuing anything in UiSystem. The paused_ flag is
 * consulted by keys, mouse and touch alike, so pause() and resume() are the places where it and
 * the time scale change together.
 */
#include "platform/window/InputRouter.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/SdkOverlay.h"

namespace platform::window {

using platform::Vec2;
using platform::World;

namespace {

enum PointerKind { kDown, kMove, kUp };

}  // namespace

// A second call returns before touching savedScale_; otherwise it would save the 0 set by the
// first and the game could not go on.
void InputRouter::pause(World& world, const char* why) {
    if (paused_) return;
    paused_ = true;
    savedScale_ = world.time().timeScale;
    world.time().timeScale = 0;
    platform::Log::info(std::string("window: paused (") + why + ")");
}

void InputRouter::resume(World& world) {
    if (!paused_) return;
    paused_ = false;
    // The game may have set its own scale while paused (a restart sets 1): keep that.
    if (world.time().timeScale == 0) world.time().timeScale = savedScale_;
    platform::Log::info("window: going on");
}

// Gives a finger the same pointer id from touch to lift. Ids start at 1 because the mouse uses 0,
// and after 1000 they start again at 1. A lift forgets the finger; a lift of an unknown finger
// gets a new id that is not stored.
int InputRouter::fingerPointer(SDL_FingerID finger, bool lift) {
    auto it = fingers_.find(finger);
    int id;
    if (it == fingers_.end()) {
        id = nextFinger_++;
        if (nextFinger_ > 1000) nextFinger_ = 1;
        if (!lift) fingers_[finger] = id;
    } else {
        id = it->second;
        if (lift) fingers_.erase(it);
    }
    return id;
}

void InputRouter::pointer(World& world, int kind, Vec2 windowPoint, Vec2 windowSize, int id) {
    Vec2 p = platform::Canvas::windowToCanvas(windowPoint, windowSize);
    if (overlay) {
        // A press the overlay takes, and the moves and release of that pointer, stay with it.
        if (kind == kDown && overlay->press(world, p)) {
            overlayHeld_ = true;
            return;
        }
        if (overlayHeld_) {
            if (kind == kUp) overlayHeld_ = false;
            return;
        }
        // A press the overlay did not take is still dropped while it covers the game, so nothing
        // underneath reacts.
        if (SdkOverlay::covering(world)) return;
    }
    auto& ui = world.system<platform::UiSystem>();
    if (kind == kDown)
        ui.queuePointerDown(p, id);
    else if (kind == kMove)
        ui.queuePointerMove(p, id);
    else
        ui.queuePointerUp(p, id);
}

void InputRouter::handle(const SDL_Event& e, World& world, Vec2 windowSize, Requests& out) {
    switch (e.type) {
        case SDL_QUIT:
            out.quit = true;
            return;
        case SDL_WINDOWEVENT:
            // Focus loss counts only after focus was gained once, so a window that starts in the
            // background does not pause the game.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) hadFocus_ = true;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && hadFocus_ && pauseOnFocusLoss)
                pause(world, "the window lost focus");
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) out.quit = true;
            return;
        case SDL_KEYDOWN: {
            // Key repeats are dropped first: a held P would otherwise switch between paused and
            // running.
            if (e.key.repeat) return;
            SDL_Keycode key = e.key.keysym.sym;
            if (key == SDLK_F11) {
                out.toggleFullscreen = true;
                return;
            }
            if (key == SDLK_ESCAPE) {
                out.leaveFullscreen = true;
                return;
            }
            if (key == SDLK_p) {
                paused_ ? resume(world) : pause(world, "P");
                return;
            }
            // F11, Escape and P are handled above this check, which is why they work while paused.
            if (paused_) return;
            if (overlay && SdkOverlay::covering(world)) return;  // an ad or the consent form is up
            if (const char* name = SDL_GetKeyName(key); name && *name)
                world.system<platform::UiSystem>().queueKey(name);
            if (onKey) onKey(world, key);
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            // The press is swallowed and the release decides, so no half of the resuming click
            // reaches UiSystem.
            if (paused_) {
                const Vec2 at{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
                if (e.type == SDL_MOUSEBUTTONUP &&
                    !(pausedTap && pausedTap(world, platform::Canvas::windowToCanvas(at, windowSize))))
                    resume(world);
                return;
            }
            pointer(world, e.type == SDL_MOUSEBUTTONDOWN ? kDown : kUp,
                    {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, windowSize, 0);
            return;
        case SDL_MOUSEMOTION:
            // Motion counts only with the left button held; plain hovering sends nothing.
            if (e.motion.which == SDL_TOUCH_MOUSEID || paused_ || !(e.motion.state & SDL_BUTTON_LMASK))
                return;
            pointer(world, kMove, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)},
                    windowSize, 0);
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            bool lift = e.type == SDL_FINGERUP;
            if (paused_) {
                // SDL gives finger positions as fractions of the window: 0.5 across a width of 540
                // is 270.
                const Vec2 at{e.tfinger.x * windowSize.x, e.tfinger.y * windowSize.y};
                if (lift &&
                    !(pausedTap && pausedTap(world, platform::Canvas::windowToCanvas(at, windowSize))))
                    resume(world);
                return;
            }
            int id = fingerPointer(e.tfinger.fingerId, lift);
            Vec2 at{e.tfinger.x * windowSize.x, e.tfinger.y * windowSize.y};
            pointer(world, e.type == SDL_FINGERDOWN ? kDown : lift ? kUp : kMove, at, windowSize, id);
            return;
        }
        default:
            return;
    }
}

}  // namespace platform::window
