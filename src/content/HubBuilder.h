#pragma once
// Turns the hub data into the hub's scene objects under the hub root: the town (ground,
// roads, walls), the buildings (hidden, shrunk, waiting to pop up), one root per society
// holding its plots, locks and drop areas, the collect area, the cash generator with its
// bill template, the hub character with its controller, walking, zone sensor and hand stack,
// the hub camera, and the hub manager with every array filled.
//
// Buildings stand outside the society roots, so a completed society's buildings stay when
// the manager hides the society (its empty plots, locks and drop areas go with it). The
// screen (joystick, labels, run button) is the scene assembly's; it sets the fields the
// builder leaves empty: the joystick of the walking, the generator's two labels and the
// manager's upgrade cash label.
#include <vector>

#include "content/HubData.h"
#include "platform/core/World.h"

namespace platform {
class VirtualCamera;
}
namespace hub {
class SGameManager;
class CashGenerator;
class CashCollecter;
class JoyStickMovement;
class BuyObject;
}  // namespace hub

namespace content {

struct BuiltHub {
    hub::SGameManager* manager = nullptr;
    hub::CashGenerator* generator = nullptr;
    hub::CashCollecter* collecter = nullptr;
    hub::JoyStickMovement* walking = nullptr;
    platform::GameObject* character = nullptr;
    platform::VirtualCamera* camera = nullptr;
    platform::GameObject* collectArea = nullptr;
    std::vector<hub::BuyObject*> dropAreas;  // indexed like "DropUnlock"
};

class HubBuilder {
  public:
    // The character: an upright controller 1.8 tall, its feet at its origin.
    static constexpr float kCharacterHeight = 1.8f;
    static constexpr float kCharacterRadius = 0.4f;
    // A drop area's pad, and the height of the zone volumes over the pads.
    static constexpr float kPadSize = 3;
    static constexpr float kZoneHeight = 2;
    // Buildings wait at this scale until they pop up.
    static constexpr float kHiddenScale = 0.1f;
    // Each building's CullVolume holds its parts with this much to spare.
    static constexpr float kCullMargin = 0.5f;

    static BuiltHub build(const HubFile& hub, platform::GameObject& parent);
};

}  // namespace content
