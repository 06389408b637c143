/*
 * Keeps the registered 2-D areas and turns new overlaps between them into enter events. A step
 * takes a snapshot of the areas that count, tests the pairs, and compares the result with the
 * pairs remembered from the previous step. Delivery is a separate call that works from the event's
 * references, so an area may have died between the two.
 */
#include "platform/physics/AreaContacts.h"

#include <algorithm>
#include <cassert>

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody2D.h"

namespace platform {

void AreaContacts::add(Collider2D& area) {
    assert(!area.areas_ && "area registered twice");
    area.areas_ = this;
    // Orders only grow and are not reused, so a pair key cannot be mistaken for one of an area
    // removed earlier.
    area.order_ = nextOrder_++;
    areas_.push_back(&area);
}

void AreaContacts::remove(Collider2D& area) {
    drop(area.order_);
    std::erase(areas_, &area);
    area.areas_ = nullptr;
}

void AreaContacts::disabled(Collider2D& area) {
    // Forgetting the pairs is what gives a fresh enter if the area still overlaps when it is shown
    // again.
    drop(area.order_);
}

void AreaContacts::drop(uint64_t order) {
    std::erase_if(touching_, [order](const auto& p) { return p.first == order || p.second == order; });
}

bool AreaContacts::moves(const Collider2D& area) {
    // The walk starts at the area's own object and climbs to the root, so a body on any ancestor
    // makes the area a moving one.
    for (const GameObject* o = &area.gameObject(); o; o = o->parent())
        if (o->GetComponent<Rigidbody2D>()) return true;
    return false;
}

namespace {
// Projects the corners onto an axis.
std::pair<float, float> project(const std::array<Vec2, 4>& q, Vec2 axis) {
    float lo = Vec2::dot(q[0], axis), hi = lo;
    for (int i = 1; i < 4; ++i) {
        float d = Vec2::dot(q[static_cast<size_t>(i)], axis);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    return {lo, hi};
}

bool separatedByEdges(const std::array<Vec2, 4>& edgesOf, const std::array<Vec2, 4>& a,
                      const std::array<Vec2, 4>& b) {
    for (size_t i = 0; i < 4; ++i) {
        Vec2 e = edgesOf[(i + 1) % 4] - edgesOf[i];
        // The edge turned by 90 degrees. It is not normalised, since both projections are
        // stretched by the same factor and only their order matters.
        Vec2 normal{-e.y, e.x};
        if (normal.x == 0 && normal.y == 0) continue;  // a collapsed edge
        auto [aLo, aHi] = project(a, normal);
        auto [bLo, bHi] = project(b, normal);
        // The comparison is strict, so spans 0 to 2 and 2 to 5 share the point 2 and are not
        // separated.
        if (aHi < bLo || bHi < aLo) return true;
    }
    return false;
}
}  // namespace

bool AreaContacts::overlaps(const std::array<Vec2, 4>& a, const std::array<Vec2, 4>& b) {
    // Two convex shapes are apart exactly when an edge normal of one of them separates them, so
    // the edges of both must be tried.
    return !separatedByEdges(a, a, b) && !separatedByEdges(b, a, b);
}

void AreaContacts::step(std::vector<AreaEvent>& events) {
    struct Live {
        Collider2D* area;
        std::array<Vec2, 4> corners;
        bool moves;
    };
    std::vector<Live> live;
    // Corners and the moving flag are computed once per area here, not again for each pair.
    for (Collider2D* a : areas_)
        if (a->counts()) live.push_back({a, a->corners(), moves(*a)});

    std::vector<std::pair<uint64_t, uint64_t>> now;
    for (size_t i = 0; i < live.size(); ++i) {
        for (size_t j = i + 1; j < live.size(); ++j) {
            if (!live[i].moves && !live[j].moves) continue;
            if (&live[i].area->gameObject() == &live[j].area->gameObject()) continue;
            if (!overlaps(live[i].corners, live[j].corners)) continue;
            // Areas stay in registration order, so the smaller order comes first and a pair has a
            // single key from step to step.
            std::pair<uint64_t, uint64_t> key{live[i].area->order_, live[j].area->order_};
            now.push_back(key);
            if (!std::binary_search(touching_.begin(), touching_.end(), key))
                events.push_back({Ref<Collider2D>(live[i].area), Ref<Collider2D>(live[j].area)});
        }
    }
    // The binary search in the next step needs this sorted.
    std::sort(now.begin(), now.end());
    touching_ = std::move(now);
}

namespace {
void enterAll(GameObject& target, Collider2D& other) {
    const auto& comps = target.components();
    const size_t n = comps.size();  // components added by a handler wait for the next contact
    for (size_t i = 0; i < n; ++i) {
        Component* c = comps[i].get();
        if (c->alive()) c->OnTriggerEnter2D(other);
        // A handler may have destroyed the other area, which must then not be passed on.
        if (!other.alive()) return;
    }
}
}  // namespace

void AreaContacts::deliver(const AreaEvent& event) {
    Collider2D* a = event.a.get();
    Collider2D* b = event.b.get();
    if (!a || !b) return;
    enterAll(a->gameObject(), *b);
    // Both references are looked up again because the first round of handlers may have destroyed
    // either side.
    if (event.a.get() && event.b.get()) enterAll(b->gameObject(), *a);
}

}  // namespace platform
