#pragma once
// A box, in its object's local space, that holds everything drawn at and below the object.
// The window leaves out the whole subtree, without looking at it, while the camera cannot see
// the box: a long course costs the frame only the stretch in view. Whoever places one keeps
// every shown mesh of the subtree inside it (static scenery, like a course segment).
//
// A volume is in effect while it is enabled on an active object. The window keeps an index of
// the boxes in effect between frames; it refreshes it when the world's structure changes, a
// volume comes into or out of effect or has its box set (version), or a transform at or above
// one changes (the volume is a pose watcher of its object while in effect).
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Vec.h"

namespace platform {

class GameObject;

class CullVolume : public Component {
  public:
    CullVolume() = default;
    // A copy (a template instantiated) comes into effect on its own.
    CullVolume(const CullVolume& o) : Component(o), center_(o.center_), size_(o.size_) {}

    Vec3 center() const { return center_; }
    Vec3 size() const { return size_; }
    void setBox(Vec3 center, Vec3 size);
    bool inEffect() const { return inEffect_; }

    // Grows whenever any volume comes into or out of effect or has its box set.
    static uint64_t version();

    // Adds a volume to `o` whose box holds every mesh at and below it (shown or not, as they
    // stand now, in its local space) with `margin` to spare on every side; none, and nullptr,
    // when there is no mesh.
    static CullVolume* fit(GameObject& o, float margin);

    void OnEnable() override;
    void OnDisable() override;

  private:
    Vec3 center_{};
    Vec3 size_{1, 1, 1};
    bool inEffect_ = false;
};

}  // namespace platform
