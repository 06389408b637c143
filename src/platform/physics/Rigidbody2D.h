#pragma once
// Marks a 2-D area that moves (the needle): areas on its object and its descendants are
// tested against every other area each physics step. Areas without one are never tested
// against each other.
#include "platform/core/Component.h"

namespace platform {

class Rigidbody2D : public Component {};

}  // namespace platform
