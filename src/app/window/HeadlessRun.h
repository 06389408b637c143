#pragma once
// `racer --headless --quit-after SEC`: runs SEC seconds of game time at the fixed frame time
// and prints the frame statistics line a windowed run prints ("frames: N fps: X
// frame_ms_p50: Y frame_ms_p99: Z"), the frame times being the game step's alone. It sits
// beside the windowed run because the statistics come with the window backend.
#include "platform/core/World.h"

namespace app::window {

void runHeadlessFor(platform::World& world, double seconds);

}  // namespace app::window
