#pragma once
// Updates the current audio backend once a frame, in the render step, with the frame's wall
// time (sounds keep playing while the game clock is stopped, as on a phone). Created by the
// first sound that plays.
#include "platform/core/World.h"

namespace platform {

class AudioSystem : public WorldSystem {
  public:
    void onRender(World& world) override;
};

}  // namespace platform
