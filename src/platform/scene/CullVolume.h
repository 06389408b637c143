#pragma once
// A box, in its object's local space, that holds everything drawn at and below the object.
// The window leaves out the whole subtree, without looking at it, while the camera cannot see
// the box: a long course costs the frame only the stretch in view. Whoever places one keeps
// every shown mesh of the subtree inside it (static scenery, like a course segment).
#include "platform/core/Component.h"
#include "platform/math/Vec.h"

namespace platform {

class CullVolume : public Component {
  public:
    Vec3 center{};
    Vec3 size{1, 1, 1};
};

}  // namespace platform
