#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/core/GameObject.h"

namespace platform {

WorldBox BoxCollider::worldBox() const {
    const Transform& t = transform();
    Vec3 scale = t.lossyScale();
    Vec3 half = Vec3::scale(scale, size) * 0.5f;
    half = {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
    return WorldBox::oriented(t.transformPoint(center), half, t.rotation());
}

}  // namespace platform
