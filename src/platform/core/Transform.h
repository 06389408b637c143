#pragma once
// Position, rotation and scale of a scene object relative to its parent, with world getters
// and setters computed through the parent chain.
#include <cstdint>
#include <cstring>

#include "platform/math/Quat.h"
#include "platform/math/Vec.h"

namespace platform {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    // Setting a value that is already there, bit for bit, changes nothing and reports no
    // move (game code resets bodies upright every frame).
    void setLocalPosition(Vec3 p) {
        if (sameBits(localPosition_, p)) return;
        localPosition_ = p;
        touch();
    }
    void setLocalRotation(Quat q) {
        if (sameBits(localRotation_, q)) return;
        localRotation_ = q;
        touch();
    }
    void setLocalScale(Vec3 s) {
        if (sameBits(localScale_, s)) return;
        localScale_ = s;
        touch();
    }
    void setLocalEulerAngles(Vec3 e) { setLocalRotation(Quat::euler(e)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 right() const { return rotation() * Vec3::right(); }

    // Moves in world space.
    void translate(Vec3 delta) { setPosition(position() + delta); }
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

    // Grows whenever this transform or one of its ancestors changes or is re-parented, so
    // caches of world-space data (the physics broadphase) can tell when to refresh.
    uint64_t hierarchyVersion() const;

    // Copies the local values of another transform (used by template copies).
    void copyLocal(const Transform& o) {
        localPosition_ = o.localPosition_;
        localRotation_ = o.localRotation_;
        localScale_ = o.localScale_;
        touch();
    }
    // Takes a fresh version and, when a watcher sits at or below it (GameObject::watchersBelow),
    // reports this transform to its world's lists of moved transforms (see
    // World::takeMovedTransforms), so the physics step and the queries visit only what moved;
    // when a pose watcher does, grows World::watchedPoseVersion.
    void touch();

    // The world position, rotation and scale (position(), rotation(), lossyScale() in one),
    // worked out through the parent chain by the same arithmetic as always and kept until
    // this transform or an ancestor changes or is re-parented: each change (touch) forgets
    // the poses kept at and below it. Working a pose out works out its ancestors' first, so a
    // kept pose always has kept poses above it, and a forgotten one none below it; the
    // forgetting stops at a forgotten pose, and reading a kept one costs no walk up the
    // chain. Valid until the next change to the transforms.
    struct Pose {
        Vec3 position{};
        Quat rotation{};
        Vec3 scale{1, 1, 1};
    };
    const Pose& pose() const;

  private:
    friend class World;
    template <class T>
    static bool sameBits(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }

    GameObject* owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    uint64_t version_ = 0;
    void forgetPoses();

    mutable Pose pose_;
    mutable bool poseKnown_ = false;  // pose_ is this transform's world pose as it is now
    int movedAt_ = -1;                // position in the world's list of moved transforms, -1 when absent
    int queryMovedAt_ = -1;           // likewise in its list of those moved since the last query
};

}  // namespace platform
