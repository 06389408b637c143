/*
 * Merges two sorted pair lists, last step's and this step's, in one linear pass to turn overlaps
 * into events. The stored list must stay sorted between steps, since the merge and its assert rely
 * on that order.
 */
#include "platform/physics/ContactTracker.h"

#include <algorithm>
#include <cassert>

namespace platform {

bool ContactTracker::bothCount(const ContactPair& c) {
    return c.a->counts() && c.b->counts();
}

// Events are appended; whatever the caller already holds in the list stays. With stored pairs
// (1,2), (1,5) and new pairs (1,3), (1,5), the result is exit (1,2), enter (1,3), stay (1,5).
void ContactTracker::update(const std::vector<ContactPair>& now, std::vector<ContactEvent>& events) {
    assert(std::is_sorted(now.begin(), now.end()));
    enters_.clear();
    stays_.clear();
    stays_.reserve(std::min(current_.size(), now.size()));
    size_t i = 0, j = 0;
    const size_t oldCount = current_.size(), newCount = now.size();
    bool changed = false;  // whether `now` differs from current_
    while (i < oldCount && j < newCount) {
        const ContactPair& old = current_[i];
        const ContactPair& p = now[j];
        if (old.sameAs(p)) {
            stays_.push_back({ContactKind::Stay, old.a, old.b});
            ++i;
            ++j;
        } else if (old < p) {
            // The old pair sorts before every new pair left, so it cannot appear later in the
            // list. If a side no longer counts, it ends without an event.
            if (bothCount(old)) events.push_back({ContactKind::Exit, old.a, old.b});
            changed = true;
            ++i;
        } else {
            enters_.push_back({ContactKind::Enter, p.a, p.b});
            changed = true;
            ++j;
        }
    }
    for (; i < oldCount; ++i) {
        const ContactPair& old = current_[i];
        if (bothCount(old)) events.push_back({ContactKind::Exit, old.a, old.b});
        changed = true;
    }
    for (; j < newCount; ++j) {
        const ContactPair& p = now[j];
        enters_.push_back({ContactKind::Enter, p.a, p.b});
        changed = true;
    }
    // The contacts are now exactly the pairs of this step.
    if (changed) current_.assign(now.begin(), now.end());
    // Exits went straight into the list during the merge, so appending the two scratch lists now
    // keeps them first.
    events.insert(events.end(), enters_.begin(), enters_.end());
    events.insert(events.end(), stays_.begin(), stays_.end());
}

void ContactTracker::dropCollider(uint64_t order) {
    // Erasing keeps the remaining pairs in order, so the next merge still works.
    std::erase_if(current_, [order](const ContactPair& c) { return c.orderA == order || c.orderB == order; });
}

bool ContactTracker::touching(uint64_t orderA, uint64_t orderB) const {
    // Pairs are stored with the smaller order first, so callers may pass either order: (5,2) is
    // looked up as (2,5).
    if (orderA > orderB) std::swap(orderA, orderB);
    for (const ContactPair& c : current_)
        if (c.orderA == orderA && c.orderB == orderB) return true;
    return false;
}

}  // namespace platform
