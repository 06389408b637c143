/*
 * Computes a trigger area's rectangle from its object's transform and ties the area's life cycle
 * to the world's area list.
 */
#include "platform/physics/Collider2D.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/AreaContacts.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

std::array<Vec2, 4> Collider2D::corners() const {
    const Transform& t = transform();
    Vec3 p = t.position();
    Quat r = t.rotation();
    Vec3 s = t.lossyScale();
    Vec3 ax3 = r * Vec3::right() * s.x;
    Vec3 ay3 = r * Vec3::up() * s.y;
    // Dropping z after the rotation projects the rectangle onto the canvas, so a turn about y by
    // 60 degrees halves its width. The offset follows these same scaled axes.
    Vec2 ax{ax3.x, ax3.y};
    Vec2 ay{ay3.x, ay3.y};
    Vec2 c = Vec2{p.x, p.y} + ax * offset.x + ay * offset.y;
    Vec2 hx = ax * (size.x * 0.5f);
    Vec2 hy = ay * (size.y * 0.5f);
    return {c - hx - hy, c + hx - hy, c + hx + hy, c - hx + hy};
}

void Collider2D::Awake() {
    world().system<PhysicsWorld>().areas().add(*this);
}

void Collider2D::OnDisable() {
    if (areas_) areas_->disabled(*this);
}

void Collider2D::OnDestroy() {
    if (areas_) areas_->remove(*this);
}

}  // namespace platform
