#pragma once
// Trigger contacts between pairs of colliders, step to step. Each physics step the physics
// world hands over the pairs that overlap now (sorted by the colliders' registration order);
// the tracker compares them with the pairs of the previous step and yields the events:
//   leave  a pair that overlapped and no longer does, while both sides still count;
//   enter  a pair that overlaps for the first time;
//   stay   a pair that overlapped in the previous step and still does.
// A side that stops counting (disabled, hidden, destroyed) drops its contacts at once and
// silently (dropCollider), so a body shown again gets a fresh enter.
//
// Events come out leaves first, then enters, then stays, each in pair order, so a body that
// moves from one surface piece to the next in one step leaves the old piece before it enters
// the new one.
//
// Contacts and events hold plain collider pointers, not handles: a collider's memory lasts
// until the end of the frame it is destroyed in, and before it is released the collider
// leaves the physics world, which drops its contacts (dropCollider). So a pointer here always
// reaches a collider, though maybe one already destroyed: whoever delivers an event checks
// alive() on both sides first, as a handle would read none. (A stay costs no reference
// counting, and most stays reach no handler at all.)
#include <cstdint>
#include <vector>

#include "platform/physics/Collider.h"

namespace platform {

enum class ContactKind { Enter, Stay, Exit };

struct ContactPair {
    uint64_t orderA = 0;  // orderA < orderB
    uint64_t orderB = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool operator<(const ContactPair& o) const {
        return orderA != o.orderA ? orderA < o.orderA : orderB < o.orderB;
    }
    bool sameAs(const ContactPair& o) const { return orderA == o.orderA && orderB == o.orderB; }
};

struct ContactEvent {
    ContactKind kind;
    Collider* a;  // may have been destroyed since: check alive() before use
    Collider* b;
};

class ContactTracker {
  public:
    // `now` must be sorted and free of duplicates, and hold only colliders still registered.
    void update(const std::vector<ContactPair>& now, std::vector<ContactEvent>& events);
    void dropCollider(uint64_t order);
    void clear() { current_.clear(); }
    size_t size() const { return current_.size(); }
    bool touching(uint64_t orderA, uint64_t orderB) const;

  private:
    static bool bothCount(const ContactPair& c);

    std::vector<ContactPair> current_;  // sorted by (orderA, orderB)
    // Scratch of update, kept to spare the allocations.
    std::vector<ContactEvent> enters_, stays_;
};

}  // namespace platform
