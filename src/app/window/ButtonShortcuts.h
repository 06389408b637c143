#pragma once
// Keyboard shortcuts for the game's own buttons. A shortcut never reaches into the game: it
// finds the button object by its name in the scene and presses it through
// UiSystem::queuePress, exactly as a tap on it would.
//
//   PlayOrNext  Space / Enter: the first of "TapPlay", "OkButton", "ClaimButton" (the bonus
//               needle's claim), "NextButton", "NoThanks", "RunButton" that can be pressed
//   Upgrade     U: the upgrade panel's "CashButton", else its "VideoButton"
//   Decline     N: the bonus needle's "NoThanksButton", else the unlock panel's "NoThanks"
//   Form1..3    1, 2, 3: the revealed form buttons under "AnimatesButtons", left to right
//   Boost       B: "NosButton";  CameraView  C: "CameraButton";  Restart  R: "RestartButton"
//
// Where several objects share a name, the topmost one that can be pressed is taken.
#include <SDL.h>

#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/World.h"
#include "platform/ui/Button.h"

namespace app::window {

enum class Shortcut { PlayOrNext, Form1, Form2, Form3, Boost, CameraView, Restart, Upgrade, Decline };

struct ButtonShortcuts {
    static constexpr std::string_view kPlayOrNext[] = {"TapPlay",    "OkButton", "ClaimButton",
                                                       "NextButton", "NoThanks", "RunButton"};
    static constexpr std::string_view kUpgrade[] = {"CashButton", "VideoButton"};
    static constexpr std::string_view kDecline[] = {"NoThanksButton", "NoThanks"};
    static constexpr std::string_view kFormPanel = "AnimatesButtons";

    // The button a shortcut would press now, or none.
    static platform::Button* target(const platform::World& world, Shortcut s);
    // Queues a press of the shortcut's button; false when there is none to press.
    static bool press(platform::World& world, Shortcut s);

    // The topmost button that can be pressed on an object of that name.
    static platform::Button* pressableNamed(const platform::World& world, std::string_view name);
    // The form buttons that can be pressed under the card panel(s), ordered by the x of their
    // centres on the canvas.
    static std::vector<platform::Button*> formButtons(const platform::World& world);
    static const char* name(Shortcut s);

    // The shortcut of a key, if it has one.
    static std::optional<Shortcut> shortcutOf(SDL_Keycode key);
    // The window's key hook (InputRouter::onKey): presses the key's shortcut button.
    static void onKey(platform::World& world, SDL_Keycode key);
};

}  // namespace app::window
