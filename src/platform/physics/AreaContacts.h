#pragma once
// The 2-D trigger areas of a world and which pairs of them touch. Checked once per physics
// step, after the 3-D contacts: a pair of counting areas, at least one of which moves (a
// Rigidbody2D on its object or an ancestor), that overlaps now and did not in the previous
// step yields an enter. Touching edges count as overlap. Areas are few (a dial of zones and a
// needle), so every moving area is tested against every other one.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/physics/Collider2D.h"

namespace platform {

struct AreaEvent {
    Ref<Collider2D> a;
    Ref<Collider2D> b;
};

class AreaContacts {
  public:
    void add(Collider2D& area);
    void remove(Collider2D& area);
    // A hidden or disabled area leaves its contacts silently.
    void disabled(Collider2D& area);

    void step(std::vector<AreaEvent>& events);
    // Delivers OnTriggerEnter2D to the components of both objects, each with the other area.
    static void deliver(const AreaEvent& event);

    static bool overlaps(const std::array<Vec2, 4>& a, const std::array<Vec2, 4>& b);
    size_t size() const { return areas_.size(); }
    size_t touchingCount() const { return touching_.size(); }

  private:
    static bool moves(const Collider2D& area);
    void drop(uint64_t order);

    std::vector<Collider2D*> areas_;                       // registration order
    std::vector<std::pair<uint64_t, uint64_t>> touching_;  // sorted
    uint64_t nextOrder_ = 1;
};

}  // namespace platform
