#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/core/GameObject.h"

namespace platform {

WorldBox BoxCollider::worldBox() const {
    // lossyScale(), transformPoint(center) and rotation(), from one look at the pose.
    const Transform::Pose& w = transform().pose();
    Vec3 half = Vec3::scale(w.scale, size) * 0.5f;
    half = {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
    return WorldBox::oriented(w.position + w.rotation * Vec3::scale(w.scale, center), half, w.rotation);
}

}  // namespace platform
