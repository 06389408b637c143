#pragma once
// A box collider: a box of `size` around `center`, both in the object's local space, turned
// and scaled with the object.
#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider : public Collider {
  public:
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};

    WorldBox worldBox() const override;
    LocalShape localShape() const override { return {center, size}; }
};

}  // namespace platform
