#pragma once
// The race's user interface on a portrait canvas of 1080 x 1920: the tap-to-play prompt, the
// card panel with its three cards and the fifteen form buttons, the boost and camera buttons,
// the labels (each number with its caption), the pause button, the "GO" and "FINISH"
// banners, and the rank, unlock, multiplier and upgrade panels with their buttons. Every
// object GameManager names is set on it here.
#include "game/GameManager.h"
#include "platform/core/GameObject.h"

namespace scenes {

struct RaceUi {
    static void build(platform::GameObject& parent, game::GameManager& gm);

    // Widget helpers shared with the hub's screen.
    static platform::GameObject& widget(platform::GameObject& parent, const std::string& name,
                                        platform::Vec2 anchor, platform::Vec2 position, platform::Vec2 size);
    static platform::GameObject& label(platform::GameObject& parent, const std::string& name,
                                       platform::Vec2 anchor, platform::Vec2 position,
                                       const std::string& text, float fontSize);
    static platform::GameObject& button(platform::GameObject& parent, const std::string& name,
                                        platform::Vec2 anchor, platform::Vec2 position, platform::Vec2 size,
                                        const std::string& caption);
    // The on-screen pause button: a press asks the window to pause (UiSystem::requestPause).
    static platform::GameObject& pauseButton(platform::GameObject& parent, platform::Vec2 anchor,
                                             platform::Vec2 position);
    // A label drawn with a dark outline, for text that stands on the 3-D view.
    static platform::GameObject& outlined(platform::GameObject& parent, const std::string& name,
                                          platform::Vec2 anchor, platform::Vec2 position,
                                          const std::string& text, float fontSize);
};

}  // namespace scenes
