// PhysicsWorld: the registry, keeping boxes current, and the physics step. The queries are in
// PhysicsWorldQueries.cpp.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>

#include "platform/core/GameObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

// Registry -----------------------------------------------------------------------------------

const GameObject* PhysicsWorld::rootOf(const GameObject& object) {
    const GameObject* o = &object;
    while (o->parent()) o = o->parent();
    return o;
}

// The walk starts at the parent, so an object's own body or controller never makes it its own
// group. It does not stop at the first match either: each match further up overwrites the last.
// With a body on A, another on B under A, and C under B, both C and B give A, while A has nothing
// above it and falls back to rootOf, which is A itself.
const GameObject* PhysicsWorld::bodyGroupOf(const GameObject& object) {
    const GameObject* outermost = nullptr;
    for (const GameObject* o = object.parent(); o; o = o->parent())
        if (o->GetComponent<Rigidbody>() || o->GetComponent<CharacterController>()) outermost = o;
    return outermost ? outermost : rootOf(object);
}

GameObject* PhysicsWorld::bodyObjectOf(GameObject& object) {
    for (GameObject* o = &object; o; o = o->parent())
        if (o->GetComponent<Rigidbody>()) return o;
    return nullptr;
}

// `at` names the Entry field that holds a slot's position in this particular list. The rule kept
// by addTo and removeFrom is that list[e.*at] == slot, or e.*at is -1 when the slot is absent.
// That makes a second add harmless and lets a removal find its place without searching.
void PhysicsWorld::addTo(std::vector<uint32_t>& list, int Entry::*at, uint32_t slot) {
    Entry& e = entries_[slot];
    if (e.*at >= 0) return;
    e.*at = static_cast<int>(list.size());
    list.push_back(slot);
}

// Fills the gap with the last element, so removal takes constant time but does not keep the list's
// order. Removing slot 4 from {4, 7, 9} moves 9 to index 0, records 0 as its position and leaves
// {9, 7}.
void PhysicsWorld::removeFrom(std::vector<uint32_t>& list, int Entry::*at, uint32_t slot) {
    Entry& e = entries_[slot];
    int i = e.*at;
    if (i < 0) return;
    uint32_t moved = list.back();
    list[static_cast<size_t>(i)] = moved;
    entries_[moved].*at = i;
    list.pop_back();
    // Has to come after the write to entries_[moved]: when the slot is itself the last element,
    // moved == slot, and that write has just put the old index back.
    e.*at = -1;
}

void PhysicsWorld::registerCollider(Collider& collider) {
    assert(!collider.physics_ && "collider registered twice");
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        // entries_, hot_ and stamps_ are parallel arrays indexed by slot, so they must grow
        // together.
        slot = static_cast<uint32_t>(entries_.size());
        entries_.emplace_back();
        hot_.emplace_back();
        stamps_.push_back(0);
    }
    entries_[slot] = Entry{};
    Entry& e = entries_[slot];
    e.collider = &collider;
    // Slots are reused but order numbers are not. The tracker is addressed by order, so a collider
    // that takes over a slot is not mistaken for the one that held it before.
    e.order = nextOrder_++;
    assert((!world_ || world_ == &collider.world()) && "one physics world per world");
    world_ = &collider.world();
    // kCounting stays off until colliderEnabled turns it on. Until then the collider has a box and
    // grid cells, but findPairs and both syncs pass over it.
    hot_[slot].flags = kUsed;
    collider.physics_ = this;
    collider.slot_ = static_cast<int>(slot);
    collider.gameObject().addWatcher(collider);
    classify(slot);
    refresh(slot);
    addTo(fresh_, &Entry::freshAt, slot);
    // A controller makes the colliders around it dynamic.
    if (componentCast<CharacterController>(&collider)) reclassifySubtree(collider.gameObject());
}

// The tracker, the grid and the slot lists are left first, because they need the order, range and
// positions that the reset of the entry wipes. The slot may still sit in edited_. The syncs skip
// it there while its collider is null, and if the slot has been reused by then, the new collider
// merely gets one more staleness check.
void PhysicsWorld::unregisterCollider(Collider& collider) {
    assert(collider.physics_ == this);
    uint32_t slot = static_cast<uint32_t>(collider.slot_);
    Entry& e = entries_[slot];
    tracker_.dropCollider(e.order);
    grid_.remove(slot, e.range);
    removeFrom(fresh_, &Entry::freshAt, slot);
    removeFrom(dynamic_, &Entry::dynamicAt, slot);
    e = Entry{};
    hot_[slot] = Hot{};
    freeSlots_.push_back(slot);
    // Cleared before the reclassification below, which skips colliders whose physics_ is not this
    // world. Otherwise this one would be classified with slot -1.
    collider.physics_ = nullptr;
    collider.slot_ = -1;
    collider.gameObject().removeWatcher(collider);
    if (componentCast<CharacterController>(&collider)) reclassifySubtree(collider.gameObject());
}

void PhysicsWorld::colliderEnabled(Collider& collider, bool on) {
    uint32_t slot = static_cast<uint32_t>(collider.slot_);
    if (on) {
        hot_[slot].flags |= kCounting;
        refresh(slot);
    } else {
        // The slot stays binned in the grid while it does not count, so code that walks the cells
        // has to test kCounting itself, as findPairs does.
        hot_[slot].flags &= ~kCounting;
        tracker_.dropCollider(entries_[slot].order);
    }
}

// Only notes the slot; the box is recomputed by the next query or step. Several edits in a row may
// list the slot more than once, and the stamps reduce that to one check.
void PhysicsWorld::colliderEdited(Collider& collider) {
    edited_.push_back(static_cast<uint32_t>(collider.slot_));
}

void PhysicsWorld::registerBody(Rigidbody& body) {
    assert(!body.physics_ && "body registered twice");
    body.physics_ = this;
    bodies_.push_back(&body);
    reclassifySubtree(body.gameObject());
}

void PhysicsWorld::unregisterBody(Rigidbody& body) {
    std::erase(bodies_, &body);
    body.physics_ = nullptr;
    reclassifySubtree(body.gameObject());
}

// Whether a collider is dynamic depends on its ancestors, so a body or controller that comes or
// goes can change anything below it. The walk therefore goes through nested bodies and inactive
// children too.
void PhysicsWorld::reclassifySubtree(const GameObject& object) {
    for (const auto& c : object.components())
        if (auto* col = componentCast<Collider>(c.get()); col && col->physics_ == this)
            classify(static_cast<uint32_t>(col->slot_));
    for (int i = 0; i < object.childCount(); ++i) reclassifySubtree(*object.child(i));
}

void PhysicsWorld::classify(uint32_t slot) {
    Entry& e = entries_[slot];
    GameObject& object = e.collider->gameObject();
    e.object = &object;
    e.parent = object.parent();
    e.root = rootOf(object);
    e.bodyObject = bodyObjectOf(object);
    // A rigid body at or above the object settles it; only without one are the ancestors searched
    // again for a character controller.
    bool dynamic = e.bodyObject != nullptr;
    for (const GameObject* o = &object; o && !dynamic; o = o->parent())
        dynamic = o->GetComponent<CharacterController>() != nullptr;
    e.dynamic = dynamic;
    if (dynamic) {
        addTo(dynamic_, &Entry::dynamicAt, slot);
    } else {
        removeFrom(dynamic_, &Entry::dynamicAt, slot);
    }
}

bool PhysicsWorld::stale(uint32_t slot) const {
    const Entry& e = entries_[slot];
    return e.version != e.collider->transform().hierarchyVersion() || !(e.shape == e.collider->localShape());
}

void PhysicsWorld::refresh(uint32_t slot) {
    Entry& e = entries_[slot];
    const Collider& c = *e.collider;
    const GameObject& object = c.gameObject();
    const uint64_t structure = world_ ? world_->structureVersion() : ~uint64_t{0};
    // Without a world, structure has the same value as an untouched placedAt, so the comparison
    // alone would skip the check. The second condition forces it.
    if (e.placedAt != structure || !world_) {
        // A change higher up can give the object a new root while its direct parent stays the
        // same, so both are compared.
        if (object.parent() != e.parent || rootOf(object) != e.root) classify(slot);
        e.placedAt = structure;
    }
    e.box = c.worldBox();
    e.shape = c.localShape();
    e.version = c.transform().hierarchyVersion();
    Hot& h = hot_[slot];
    h.bounds = e.box.bounds();
    h.flags = e.box.isAligned() ? (h.flags | kAligned) : (h.flags & ~kAligned);
    BroadphaseGrid::Range r = grid_.rangeFor(h.bounds.min.z, h.bounds.max.z);
    // The grid bins by z only, so a move along x or y, or one that stays within the same cells,
    // leaves it untouched. The removal needs the old range, which is why e.range is replaced last.
    if (!(r == e.range)) {
        grid_.remove(slot, e.range);
        grid_.insert(slot, r);
        e.range = r;
    }
}

void PhysicsWorld::syncMoved() {
    // New colliders (few, but their fields may still be set after creation) are checked
    // whole. Any other can be stale only when a transform at or above it changed (so it
    // sits under one moved since the last query) or its fields were reported edited.
    for (size_t i = 0; i < fresh_.size(); ++i) {
        uint32_t slot = fresh_[i];
        if ((hot_[slot].flags & kCounting) && stale(slot)) refresh(slot);
    }
    if (!world_) return;
    world_->takeTransformsMovedSinceQuery(queryMoved_);
    if (queryMoved_.empty() && edited_.empty()) return;
    uint32_t stamp = nextStamp();
    queryCandidates_.clear();
    for (Transform* t : queryMoved_) collectColliders(t->gameObject(), stamp, queryCandidates_);
    // edited_ is not cleared here, only in syncTransforms, so each query until the next step looks
    // at these slots again. The stale test spares them a second recomputation.
    for (uint32_t slot : edited_) {
        if (stamps_[slot] == stamp || !entries_[slot].collider) continue;
        stamps_[slot] = stamp;
        queryCandidates_.push_back(slot);
    }
    for (uint32_t slot : queryCandidates_)
        if ((hot_[slot].flags & kCounting) && stale(slot)) refresh(slot);
}

void PhysicsWorld::collectColliders(const GameObject& object, uint32_t stamp, std::vector<uint32_t>& out) {
    if (object.watchersBelow() == 0 || !object.activeInHierarchy()) return;
    for (int i = 0; i < object.childCount(); ++i) {
        const GameObject& child = *object.child(i);
        if (child.watchersBelow() > 0 && child.activeInHierarchy()) collectColliders(child, stamp, out);
    }
    // Only this world's registered colliders watch objects.
    for (Component* watcher : object.watchers()) {
        auto* col = static_cast<Collider*>(watcher);
        assert(col->physics_ == this);
        uint32_t slot = static_cast<uint32_t>(col->slot_);
        // A moved parent and its moved child can both be in the list of transforms, and both walks
        // then reach the child's colliders. The stamp lets only the first add them.
        if (stamps_[slot] == stamp) continue;
        stamps_[slot] = stamp;
        out.push_back(slot);
    }
}

void PhysicsWorld::syncTransforms() {
    // The colliders that may be stale: under a moved transform, edited or new. Visited in
    // slot order, as a scan of all would.
    uint32_t stamp = nextStamp();
    candidates_.clear();
    auto add = [&](uint32_t slot) {
        if (stamps_[slot] == stamp || !entries_[slot].collider) return;
        stamps_[slot] = stamp;
        candidates_.push_back(slot);
    };
    if (world_) {
        world_->takeMovedTransforms(moved_);
        for (Transform* t : moved_) collectColliders(t->gameObject(), stamp, candidates_);
    }
    for (uint32_t slot : edited_) add(slot);
    edited_.clear();
    for (uint32_t slot : fresh_) add(slot);
    std::sort(candidates_.begin(), candidates_.end());

    // Colliders that do not count are refreshed when they are shown or enabled again.
    for (uint32_t slot : candidates_)
        if ((hot_[slot].flags & kCounting) && stale(slot)) refresh(slot);
    // clear() does not touch the positions kept in the entries. With an old index left behind,
    // unregisterCollider would have removeFrom work on a list that no longer holds the slot.
    for (uint32_t slot : fresh_) entries_[slot].freshAt = -1;
    fresh_.clear();
#ifndef NDEBUG
    checkNoneStale();
#endif
}

// Every change to a box's inputs must reach syncTransforms through one of its lists.
void PhysicsWorld::checkNoneStale() const {
    for (uint32_t slot = 0; slot < entries_.size(); ++slot)
        if (entries_[slot].collider && (hot_[slot].flags & kCounting))
            assert(!stale(slot) && "a collider changed without reporting it (Collider::fieldsChanged)");
}

bool PhysicsWorld::touching(const Collider& a, const Collider& b) const {
    // Also keeps an unregistered collider, whose slot_ is -1, from being used as an index.
    if (a.physics_ != this || b.physics_ != this) return false;
    return tracker_.touching(entries_[static_cast<size_t>(a.slot_)].order,
                             entries_[static_cast<size_t>(b.slot_)].order);
}

bool PhysicsWorld::isDynamic(const Collider& c) const {
    return c.physics_ == this && entries_[static_cast<size_t>(c.slot_)].dynamic;
}

// The physics step -----------------------------------------------------------------------------

void PhysicsWorld::onPhysicsStep(World&, float step) {
    syncTransforms();
    integrateBodies(step);
    // integrateBodies has just moved transforms, and findPairs reads the stored boxes without
    // syncing them. Without this call, pairs would be found where the bodies stood before the
    // step.
    syncMoved();

    pairs_.clear();
    findPairs(pairs_);
    events_.clear();
    tracker_.update(pairs_, events_);
    areaEvents_.clear();
    areas_.step(areaEvents_);

    for (const ContactEvent& e : events_) deliver(e);
    for (const AreaEvent& e : areaEvents_) AreaContacts::deliver(e);
    events_.clear();
    areaEvents_.clear();
}

// The result is one box around all the parts, gaps included: parts spanning x 0 to 1 and 3 to 4
// move as a single box from 0 to 4. A body with no solid collider moves as a point at its
// position.
Bounds PhysicsWorld::bodyShape(Rigidbody& body) const {
    // The solid colliders the body carries: on its object and below, except under a nested
    // body of their own.
    bool any = false;
    Bounds shape;
    std::vector<const GameObject*> stack{&body.gameObject()};
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        for (const auto& c : o->components()) {
            auto* col = componentCast<Collider>(c.get());
            if (!col || col->isTrigger || !col->counts()) continue;
            Bounds b = col->bounds();
            shape = any ? shape.merged(b) : b;
            any = true;
        }
        for (int i = 0; i < o->childCount(); ++i) {
            const GameObject* ch = o->child(i);
            if (ch->activeInHierarchy() && !ch->GetComponent<Rigidbody>()) stack.push_back(ch);
        }
    }
    return any ? shape : Bounds::point(body.transform().position());
}

void PhysicsWorld::integrateBodies(float step) {
    // Walked over a copy of the list as it stands at the start (kept to spare the
    // allocation).
    bodiesScratch_ = bodies_;
    for (Rigidbody* b : bodiesScratch_) {
        if (!b->alive() || !b->isActiveAndEnabled()) continue;
        if (b->isKinematic) {
            // A body that stops being kinematic therefore starts from rest, not with a speed left
            // from before.
            b->velocity = {};
            continue;
        }
        // Gravity changes the velocity first, and the motion uses the new value. From rest with a
        // step of 0.02, velocity.y becomes -0.1962 and the motion in that step is -0.003924.
        if (b->useGravity) b->velocity.y -= Physics::gravity * step;
        Vec3 motion = b->velocity * step;
        // The group lies at or above the body, so the body's own colliders are under it and do not
        // block it.
        MoveResult r = moveShape(bodyShape(*b), motion, bodyGroupOf(b->gameObject()));
        // Without this, a body resting on a floor would gain speed from gravity in every step and
        // drop at that speed once the floor ended.
        for (int a = 0; a < 3; ++a)
            if (r.blocked[a]) b->velocity[a] = 0;
        if (r.applied != Vec3{}) b->transform().setPosition(b->transform().position() + r.applied);
    }
}

void PhysicsWorld::findPairs(std::vector<ContactPair>& pairs) {
    for (uint32_t d : dynamic_) {
        const Hot& dh = hot_[d];
        if (!(dh.flags & kCounting)) continue;
        const Entry& de = entries_[d];
        if (!de.collider->alive()) continue;
        bool dTrigger = de.collider->isTrigger;
        // Each dynamic collider takes a new stamp, so a neighbour binned in several cells is
        // tested once for it and can still be tested for the next one.
        forCellsOf(dh.bounds, nextStamp(), [&](uint32_t o) {
            if (o == d) return;
            const Hot& oh = hot_[o];
            if (!(oh.flags & kCounting) || !dh.bounds.intersects(oh.bounds)) return;
            const Entry& oe = entries_[o];
            // A pair of two dynamic colliders is taken from its lower side only.
            if (oe.dynamic && oe.order < de.order) return;
            if (!dTrigger && !oe.collider->isTrigger) return;
            // The null test matters: two colliders under different character controllers and no
            // rigid body both have a null bodyObject, and would otherwise count as parts of one
            // body.
            if (oe.object == de.object || (de.bodyObject && de.bodyObject == oe.bodyObject)) return;
            if (!oe.collider->alive()) return;
            // A pair is stored with the lower order first, whichever side found it. A dynamic
            // collider of order 5 that meets a static trigger of order 3 is stored as (3, 5).
            bool dFirst = de.order < oe.order;
            const Entry& lo = dFirst ? de : oe;
            const Entry& hi = dFirst ? oe : de;
            if (!lo.box.overlaps(hi.box)) return;
            pairs.push_back({lo.order, hi.order, lo.collider, hi.collider});
        });
    }
    // dynamic_ is reshuffled by removals and the grid by rebinning, so the order of discovery is
    // arbitrary. Sorting keeps it from deciding the order of events.
    std::sort(pairs.begin(), pairs.end());
}

namespace {
uint8_t hookOf(ContactKind kind) {
    switch (kind) {
        case ContactKind::Enter:
            return Component::kTriggerEnterHook;
        case ContactKind::Stay:
            return Component::kTriggerStayHook;
        case ContactKind::Exit:
            return Component::kTriggerExitHook;
    }
    return Component::kAllTriggerHooks;
}

void callAll(GameObject& target, Collider& other, ContactKind kind) {
    const uint8_t hook = hookOf(kind);
    if (!target.mayHandleTrigger(hook)) return;  // most stays reach objects with no handler
    const auto& comps = target.components();
    const size_t n = comps.size();  // components added by a handler wait for the next contact
    // The loop goes by index because a handler may add components and make the vector reallocate,
    // which would invalidate an iterator. It ends as soon as a handler destroys the other
    // collider.
    for (size_t i = 0; i < n && other.alive(); ++i) {
        Component* c = comps[i].get();
        if (!c->alive() || !c->hasTriggerHook(hook)) continue;
        switch (kind) {
            case ContactKind::Enter:
                c->OnTriggerEnter(other);
                break;
            case ContactKind::Stay:
                c->OnTriggerStay(other);
                break;
            case ContactKind::Exit:
                c->OnTriggerExit(other);
                break;
        }
    }
}
}  // namespace

void PhysicsWorld::deliver(const ContactEvent& event) {
    Collider* a = event.a;
    Collider* b = event.b;
    // Events are collected before delivery, so a handler called for an earlier one may have
    // destroyed either collider. The rest of that collider's events are then dropped.
    if (!a->alive() || !b->alive()) return;
    // Most stays reach objects where no component handles them: then nothing would happen.
    const uint8_t hook = hookOf(event.kind);
    if (!mayHear(*a, hook) && !mayHear(*b, hook)) return;
    deliverTo(*a, *b, event.kind);
    if (a->alive() && b->alive()) deliverTo(*b, *a, event.kind);
}

GameObject* PhysicsWorld::carrierOf(Collider& collider) {
    // A collider not registered here has no entry to cache in, so its body is looked up afresh.
    if (collider.physics_ != this || !world_) return bodyObjectOf(collider.gameObject());
    Entry& e = entries_[static_cast<size_t>(collider.slot_)];
    if (e.carrierAt != world_->structureVersion()) {
        e.carrier = bodyObjectOf(collider.gameObject());
        e.carrierAt = world_->structureVersion();
    }
    return e.carrier;
}

bool PhysicsWorld::mayHear(Collider& collider, uint8_t hook) {
    if (collider.gameObject().mayHandleTrigger(hook)) return true;
    GameObject* body = carrierOf(collider);
    return body && body->mayHandleTrigger(hook);
}

void PhysicsWorld::deliverTo(Collider& self, Collider& other, ContactKind kind) {
    GameObject& object = self.gameObject();
    callAll(object, other, kind);
    if (!self.alive() || !other.alive()) return;
    // Looked up after the object's own handlers have run, so a change they made to the hierarchy
    // is taken into account.
    GameObject* body = carrierOf(self);
    // When the collider sits on the body's own object, that object has already been called, and a
    // second call would report the contact twice.
    if (body && body != &object) callAll(*body, other, kind);
}

}  // namespace platform
