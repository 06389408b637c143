#pragma once
// The cash hub part of the "GamePlay" scene (`CashGP`), hidden until the race flow hands over
// to it: the town, buildings, societies, character and camera from the hub data (see
// content::HubBuilder), and the hub's screen: the joystick over the lower part of the screen
// (drawn where the finger is), the waiting, carried and upgrade cash labels, and the run
// button that starts the next race.
#include "content/HubBuilder.h"
#include "content/HubData.h"
#include "game/GameManager.h"
#include "platform/core/GameObject.h"

namespace scenes {

struct HubAssembly {
    static content::BuiltHub build(platform::GameObject& cashRoot, game::GameManager& gm,
                                   const content::HubFile& hub);
};

}  // namespace scenes
