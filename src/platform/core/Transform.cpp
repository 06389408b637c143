/*
 * Derives world poses from local values on demand and caches them down the parent chain. Setters
 * turn world values into local ones, and each stored change goes through touch(), which stamps a
 * version, drops stale poses and notifies the world. The cache and the stamp clock are
 * unsynchronized shared state.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace platform {

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

namespace {
uint64_t gTransformClock = 0;
}

const Transform::Pose& Transform::pose() const {
    if (poseKnown_) return pose_;
    if (Transform* p = parent()) {
        const Pose& up = p->pose();
        // Scale, then rotate, then offset: an unrotated parent at x 10 with scale 2 puts local x 3
        // at 16.
        pose_.position = up.position + up.rotation * Vec3::scale(up.scale, localPosition_);
        pose_.rotation = up.rotation * localRotation_;
        pose_.scale = Vec3::scale(up.scale, localScale_);
    } else {
        pose_ = {localPosition_, localRotation_, localScale_};
    }
    poseKnown_ = true;
    return pose_;
}

void Transform::forgetPoses() {
    poseKnown_ = false;
    const GameObject& o = *owner_;
    for (int i = 0; i < o.childCount(); ++i) {
        Transform& t = o.child(i)->transform();
        if (t.poseKnown_) t.forgetPoses();  // a forgotten pose has none kept below it
    }
}

Vec3 Transform::position() const {
    // A root answers from its local values without filling the cache, so its later moves have less
    // to forget.
    return owner_->parent() ? pose().position : localPosition_;
}

Quat Transform::rotation() const {
    return owner_->parent() ? pose().rotation : localRotation_;
}

Vec3 Transform::lossyScale() const {
    return owner_->parent() ? pose().scale : localScale_;
}

Vec3 Transform::transformPoint(Vec3 local) const {
    const Pose& w = pose();
    Vec3 p = w.rotation * Vec3::scale(w.scale, local);
    return w.position + p;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    const Pose& w = pose();
    Vec3 d = w.rotation.inverse() * (world - w.position);
    Vec3 s = w.scale;
    // An axis with zero scale cannot be inverted; it yields 0 instead of dividing by zero.
    return {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

void Transform::setPosition(Vec3 p) {
    Transform* par = parent();
    setLocalPosition(par ? par->inverseTransformPoint(p) : p);
}

void Transform::setRotation(Quat q) {
    Transform* par = parent();
    // World rotation is parent times local, so the parent's inverse goes on the left.
    setLocalRotation(par ? (par->rotation().inverse() * q).normalized() : q);
}

// Every change takes a fresh stamp from one clock, so the newest stamp along the chain grows
// with any change to the chain, a re-parenting included.
void Transform::touch() {
    version_ = ++gTransformClock;
    if (poseKnown_) forgetPoses();
    // A transform already in both moved lists needs no second report.
    if ((movedAt_ < 0 || queryMovedAt_ < 0) && owner_->watchersBelow() > 0)
        owner_->world().transformMoved(*this);
    if (owner_->poseWatchersBelow() > 0) owner_->world().watchedPoseMoved();
}

Transform::~Transform() {
    // The world's lists hold raw pointers, which would dangle if this entry stayed.
    if (movedAt_ >= 0 || queryMovedAt_ >= 0) owner_->world().transformGone(*this);
}

uint64_t Transform::hierarchyVersion() const {
    uint64_t v = version_;
    // Takes the maximum: stamps 3 here, 7 and 5 above give 7.
    for (Transform* p = parent(); p; p = p->parent()) v = v > p->version_ ? v : p->version_;
    return v;
}

}  // namespace platform
