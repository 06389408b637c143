#pragma once
// UI input: pointer, key and button-press events queued by the window, by autoplay or by
// tests, delivered in the world's input step (frame step 2).
//
// Pointers (canvas space; several pointers by id):
//   - down: the topmost widget under the point that takes pointers gets it: a button that can
//     be pressed (interactable, enabled, shown) or a shown joystick. Draw order decides what
//     is on top: canvases by sortingOrder, then hierarchy order, widgets depth first in
//     hierarchy order with later ones on top. Buttons that cannot be pressed and hidden
//     widgets are skipped, so the point reaches what lies below them. A button taken this way
//     shows pressed; a joystick takes the stick.
//   - move: a held joystick follows; a held button shows pressed only while under the pointer.
//   - up: a held button runs its bindings if it is still the topmost pressable button under
//     the point (a tap is a down and an up at one point); a held joystick is released.
// queuePress(button) presses a button directly, as autoplay does: it runs the bindings if the
// button can be pressed when the event is delivered, and otherwise writes one log line.
// Events queued during a frame (by game code, or by a binding while events are delivered)
// are delivered in the next frame's input step, in the order they were queued.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/math/Vec.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"

namespace platform {

class UiSystem : public WorldSystem {
  public:
    void queuePointerDown(Vec2 canvasPoint, int pointer = 0);
    void queuePointerMove(Vec2 canvasPoint, int pointer = 0);
    void queuePointerUp(Vec2 canvasPoint, int pointer = 0);
    void queueTap(Vec2 canvasPoint, int pointer = 0);
    void queuePress(Button& button);
    void queueKey(std::string key);
    size_t queued() const { return queue_.size(); }

    // Keys delivered in the latest input step.
    const std::vector<std::string>& keysThisFrame() const { return keys_; }
    bool keyPressed(std::string_view key) const;

    // Called with "<object>: <operation>" (and "(<argument>)") for every binding a press runs.
    void setPressTrace(std::function<void(const std::string&)> trace) { pressTrace_ = std::move(trace); }
    // Called once for every press that runs a button's bindings (the window clicks).
    void setPressObserver(std::function<void(const Button&)> observer) {
        pressObserver_ = std::move(observer);
    }

    // A pause asked for from the game (its on-screen pause button); the window takes it after
    // the frame and pauses as the P key does. Headless nobody takes it, and nothing changes.
    void requestPause() { pauseRequested_ = true; }
    bool takePauseRequest() { return std::exchange(pauseRequested_, false); }

    // Shown objects of every UI tree, back to front.
    static std::vector<GameObject*> drawOrder(const World& world);
    // The topmost pressable button under a canvas point, if any.
    static Button* buttonAt(const World& world, Vec2 canvasPoint);

    void onInput(World& world) override;
    void onSceneLoaded(World& world) override;

  private:
    enum class EventKind { Down, Move, Up, Press, Key };
    struct Event {
        EventKind kind;
        Vec2 point{};
        int pointer = 0;
        Ref<Button> button;
        std::string key;
    };
    struct Capture {
        Ref<Button> button;
        Ref<Joystick> joystick;
    };

    void pointerDown(World& world, const Event& e);
    void pointerMove(World& world, const Event& e);
    void pointerUp(World& world, const Event& e);
    void deliverPress(const Event& e);
    void press(Button& button);

    std::vector<Event> queue_;
    std::map<int, Capture> captures_;
    std::vector<std::string> keys_;
    std::function<void(const std::string&)> pressTrace_;
    std::function<void(const Button&)> pressObserver_;
    bool pauseRequested_ = false;
};

}  // namespace platform
