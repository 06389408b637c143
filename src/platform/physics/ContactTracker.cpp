/*
 * Compares this step's touching pairs with those of the previous step and emits exits, then
 * enters, then stays. Both lists are sorted by the pair of orders, so one merge pass finds all
 * three kinds. The surviving and new pairs become the list for the next update.
 */
#include "platform/physics/ContactTracker.h"

#include <algorithm>
#include <cassert>

namespace platform {

bool ContactTracker::bothCount(const Contact& c) {
    Collider* a = c.a.get();
    Collider* b = c.b.get();
    return a && b && a->counts() && b->counts();
}

void ContactTracker::update(const std::vector<ContactPair>& now, std::vector<ContactEvent>& events) {
    assert(std::is_sorted(now.begin(), now.end()));
    std::vector<Contact>& next = next_;
    next.clear();
    next.reserve(now.size());
    enters_.clear();
    stays_.clear();
    std::vector<ContactEvent>& enters = enters_;
    std::vector<ContactEvent>& stays = stays_;
    size_t i = 0, j = 0;
    while (i < current_.size() || j < now.size()) {
        // With 1-2 and 1-4 held and 1-2 and 1-3 arriving, 1-2 stays, 1-3 enters because it sorts
        // before 1-4, and 1-4 then exits.
        bool takeOld = j == now.size() || (i < current_.size() && (current_[i].orderA != now[j].orderA
                                                                       ? current_[i].orderA < now[j].orderA
                                                                       : current_[i].orderB < now[j].orderB));
        bool same = i < current_.size() && j < now.size() && current_[i].orderA == now[j].orderA &&
                    current_[i].orderB == now[j].orderB;
        if (same) {
            stays.push_back({ContactKind::Stay, current_[i].a, current_[i].b});
            next.push_back(std::move(current_[i]));
            ++i;
            ++j;
        } else if (takeOld) {
            // A pair with a dead or disabled side ends without an exit event.
            if (bothCount(current_[i])) events.push_back({ContactKind::Exit, current_[i].a, current_[i].b});
            ++i;
        } else {
            const ContactPair& p = now[j];
            enters.push_back({ContactKind::Enter, Ref<Collider>(p.a), Ref<Collider>(p.b)});
            next.push_back({p.orderA, p.orderB, Ref<Collider>(p.a), Ref<Collider>(p.b)});
            ++j;
        }
    }
    // Swapping keeps both buffers' capacity for later steps, and clearing lets go of the old
    // references.
    current_.swap(next);
    next.clear();
    events.reserve(events.size() + enters.size() + stays.size());
    for (ContactEvent& e : enters) events.push_back(std::move(e));
    for (ContactEvent& e : stays) events.push_back(std::move(e));
    enters.clear();
    stays.clear();
}

void ContactTracker::dropCollider(uint64_t order) {
    // Erasing keeps the remaining pairs in sorted order, which the merge relies on.
    std::erase_if(current_, [order](const Contact& c) { return c.orderA == order || c.orderB == order; });
}

bool ContactTracker::touching(uint64_t orderA, uint64_t orderB) const {
    // Pairs are looked up with the smaller order first, so callers may pass them either way round.
    if (orderA > orderB) std::swap(orderA, orderB);
    for (const Contact& c : current_)
        if (c.orderA == orderA && c.orderB == orderB) return true;
    return false;
}

}  // namespace platform
