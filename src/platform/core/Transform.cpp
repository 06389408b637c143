#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace platform {

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

Vec3 Transform::position() const {
    Transform* p = parent();
    if (!p) return localPosition_;
    return p->transformPoint(localPosition_);
}

Quat Transform::rotation() const {
    Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

Vec3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? Vec3::scale(p->lossyScale(), localScale_) : localScale_;
}

Vec3 Transform::transformPoint(Vec3 local) const {
    Vec3 p = rotation() * Vec3::scale(lossyScale(), local);
    return position() + p;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Vec3 d = rotation().inverse() * (world - position());
    Vec3 s = lossyScale();
    return {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

void Transform::setPosition(Vec3 p) {
    Transform* par = parent();
    setLocalPosition(par ? par->inverseTransformPoint(p) : p);
}

void Transform::setRotation(Quat q) {
    Transform* par = parent();
    setLocalRotation(par ? (par->rotation().inverse() * q).normalized() : q);
}

namespace {
uint64_t gTransformClock = 0;
}

// Every change takes a fresh stamp from one clock, so the newest stamp along the chain grows
// with any change to the chain, a re-parenting included.
void Transform::touch() {
    version_ = ++gTransformClock;
    if (movedAt_ < 0 && owner_->watchersBelow() > 0) owner_->world().transformMoved(*this);
}

Transform::~Transform() {
    if (movedAt_ >= 0) owner_->world().transformGone(*this);
}

uint64_t Transform::hierarchyVersion() const {
    uint64_t v = version_;
    for (Transform* p = parent(); p; p = p->parent()) v = v > p->version_ ? v : p->version_;
    return v;
}

}  // namespace platform
