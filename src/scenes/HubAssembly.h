#pragma once
// The cash hub part of the "GamePlay" scene (`CashGP`), hidden until the race flow hands over
// to it. For now it holds the hub's screen with its run button, which starts the next race.
#include "game/GameManager.h"
#include "platform/core/GameObject.h"

namespace scenes {

struct HubAssembly {
    static void build(platform::GameObject& cashRoot, game::GameManager& gm);
};

}  // namespace scenes
