#pragma once
// A 2-D trigger area: an oriented rectangle in canvas space. Its centre is the object's world
// position (x, y) moved by `offset`; it turns with the object's rotation about z and scales
// with its x and y scale. `size` is the full width and height. Areas report
// OnTriggerEnter2D to the components of both objects when they start to overlap, for pairs in
// which at least one side moves (has a Rigidbody2D on its object or an ancestor). An area
// counts while alive, enabled and active; one that is hidden and shown again gets fresh
// enters.
#include <array>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Vec.h"

namespace platform {

class AreaContacts;

class Collider2D : public Component {
  public:
    Vec2 offset{};
    Vec2 size{100, 100};

    Collider2D() = default;
    Collider2D(const Collider2D& o) : Component(o), offset(o.offset), size(o.size) {}

    // Corners in canvas space, in order around the rectangle.
    std::array<Vec2, 4> corners() const;
    bool counts() const { return isActiveAndEnabled(); }

    void Awake() final;
    void OnDisable() final;
    void OnDestroy() final;

  private:
    friend class AreaContacts;
    AreaContacts* areas_ = nullptr;
    uint64_t order_ = 0;
};

}  // namespace platform
