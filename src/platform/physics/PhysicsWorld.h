#pragma once
// The physics of one world: the registry of colliders, bodies and 2-D areas, the broadphase,
// the queries (ray casts, overlap tests, moving a box among solids) and the physics step.
//
// Registry. A collider registers when created (Awake) and leaves when destroyed; whether it
// counts (enabled and active) is pushed by its OnEnable / OnDisable. Each collider keeps a
// slot with its world box, its broadphase cells and its registration order (the tie rule of
// every query and the order of contact pairs).
//
// Keeping boxes current. A collider's box is stale when Transform::hierarchyVersion()
// differs from the version it was computed at, or its fields differ from the copy kept.
// Changed transforms report themselves to the world in two lists, one taken by the physics
// step and one by the queries (World::takeMovedTransforms, takeTransformsMovedSinceQuery),
// so:
//   - every physics step (syncTransforms) checks the colliders at or under the transforms
//     moved since the last step, the new colliders and those whose fields were edited
//     (Collider::fieldsChanged); the still rest of the course costs nothing;
//   - every query (syncMoved) first checks the colliders at or under the transforms moved
//     since the last query, the edited ones and those created since the last step (whose
//     fields may still be set after creation without a report);
//   - a collider that is shown or enabled is refreshed at once.
// So every query sees every collider where it is now. Builds with assertions check after
// every step that no counting collider was left stale.
//
// The step (onPhysicsStep, after every component's FixedUpdate): refresh boxes, integrate
// the dynamic bodies, then find the trigger pairs and turn them into enter / stay / leave
// events, then the 2-D area enters; all events of the step are collected before any is
// delivered, so handlers that hide, move or destroy objects cannot upset the iteration.
//
// Trigger pairs: one trigger collider and any other collider, at least one of them dynamic
// (under a Rigidbody or a CharacterController), not on the same object or the same body.
// A contact is delivered to the components of the collider's object and, when the collider
// sits on a child of its rigid body, also to the components of the body's object (a body
// reports the contacts of the boxes it carries), each with the other side's collider.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/World.h"
#include "platform/math/Quat.h"
#include "platform/physics/AreaContacts.h"
#include "platform/physics/BroadphaseGrid.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/MotionSolver.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/WorldBox.h"

namespace platform {

class Rigidbody;

class PhysicsWorld : public WorldSystem {
  public:
    PhysicsWorld() = default;
    ~PhysicsWorld() override = default;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Queries ------------------------------------------------------------------------------
    // See Physics::Raycast. The brute-force forms scan every collider and give bit-identical
    // results; tests and benchmarks hold the broadphase to them.
    bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance);
    bool raycastBruteForce(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance);
    std::vector<Collider*> overlapBox(Vec3 center, Vec3 halfExtents, Quat orientation = Quat::identity(),
                                      bool triggersOnly = false);
    std::vector<Collider*> overlapBoxBruteForce(Vec3 center, Vec3 halfExtents,
                                                Quat orientation = Quat::identity(),
                                                bool triggersOnly = false);
    // The same into a caller's vector (cleared first), for per-frame tests without allocation.
    size_t overlapBox(Vec3 center, Vec3 halfExtents, Quat orientation, bool triggersOnly,
                      std::vector<Collider*>& out);
    // Moves a box among the solid colliders that are not under `ownRoot`: sweeps it, then
    // frees it from any solid it sank into. See MotionSolver.
    MoveResult moveShape(const Bounds& shape, Vec3 motion, const GameObject* ownRoot);

    // Checks every collider's transform and fields and refreshes the stale boxes.
    void syncTransforms();

    // Frame --------------------------------------------------------------------------------
    void onPhysicsStep(World& world, float step) override;

    // Registration (called by the components) ---------------------------------------------
    void registerCollider(Collider& collider);
    void unregisterCollider(Collider& collider);
    void colliderEnabled(Collider& collider, bool on);
    void colliderEdited(Collider& collider);
    void registerBody(Rigidbody& body);
    void unregisterBody(Rigidbody& body);
    AreaContacts& areas() { return areas_; }

    // Introspection ------------------------------------------------------------------------
    struct QueryStats {
        int cells = 0;       // broadphase cells visited
        int candidates = 0;  // colliders tested
    };
    const QueryStats& lastQuery() const { return stats_; }
    size_t colliderCount() const { return entries_.size() - freeSlots_.size(); }
    size_t contactCount() const { return tracker_.size(); }
    bool touching(const Collider& a, const Collider& b) const;
    bool isDynamic(const Collider& c) const;

    static const GameObject* rootOf(const GameObject& object);
    // The body group of an object: its outermost ancestor carrying a rigid body or a
    // character controller, or its scene root when none does. A moving body passes through
    // the solids of its own group (the other parts of what it belongs to); solids outside
    // the group, even under the same scene root, stop it.
    static const GameObject* bodyGroupOf(const GameObject& object);
    // The nearest object, from this one up, that carries a rigid body.
    static GameObject* bodyObjectOf(GameObject& object);

  private:
    static constexpr uint32_t kNone = 0xffffffffu;

    enum : uint32_t { kUsed = 1, kCounting = 2, kAligned = 4 };
    // What the inner query loops read, kept dense.
    struct Hot {
        Bounds bounds;
        uint32_t flags = 0;
    };
    struct Entry {
        Collider* collider = nullptr;
        uint64_t order = 0;
        WorldBox box;
        LocalShape shape;
        uint64_t version = 0;
        BroadphaseGrid::Range range;
        const GameObject* object = nullptr;
        const GameObject* parent = nullptr;
        const GameObject* root = nullptr;
        const GameObject* bodyObject = nullptr;  // nearest rigid body's object, or none
        // The body whose components also hear this collider's contacts (bodyObjectOf), as
        // found at World::structureVersion() carrierAt; looked up again once that moves.
        GameObject* carrier = nullptr;
        uint64_t carrierAt = ~uint64_t{0};
        // World::structureVersion() when parent and root were last known right: a refresh
        // looks them up again only once that moves.
        uint64_t placedAt = ~uint64_t{0};
        bool dynamic = false;
        int freshAt = -1;  // positions in the slot lists, -1 when absent
        int dynamicAt = -1;
    };
    struct Best {
        float distance = 0;
        uint32_t slot = kNone;
    };

    // Registry.
    void classify(uint32_t slot);
    void refresh(uint32_t slot);
    bool stale(uint32_t slot) const;
    void syncMoved();
    // Adds the registered colliders at and below an object to `out`, once each (by stamp),
    // leaving out hidden subtrees: their colliders do not count, and showing them refreshes
    // their boxes.
    void collectColliders(const GameObject& object, uint32_t stamp, std::vector<uint32_t>& out);
    void checkNoneStale() const;
    void reclassifySubtree(const GameObject& object);
    void addTo(std::vector<uint32_t>& list, int Entry::*at, uint32_t slot);
    void removeFrom(std::vector<uint32_t>& list, int Entry::*at, uint32_t slot);

    // Queries.
    uint32_t nextStamp();
    void testRay(uint32_t slot, const Ray& ray, float maxDistance, Best& best, bool checkAlive);
    Best walkRay(const Ray& ray, float maxDistance, bool bruteForce, bool checkAlive);
    bool castRay(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, bool bruteForce);
    void testOverlap(uint32_t slot, const WorldBox& query, bool triggersOnly);
    void collectOverlaps(Vec3 center, Vec3 halfExtents, Quat orientation, bool triggersOnly, bool bruteForce,
                         std::vector<Collider*>& out);
    template <class Fn>
    void forCellsOf(const Bounds& region, uint32_t stamp, Fn&& fn);
    void gatherSolids(const Bounds& region, const GameObject* ownRoot, std::vector<Bounds>& out);

    // Step.
    void integrateBodies(float step);
    Bounds bodyShape(Rigidbody& body) const;
    void findPairs(std::vector<ContactPair>& pairs);
    void deliver(const ContactEvent& event);
    void deliverTo(Collider& self, Collider& other, ContactKind kind);
    // Whether a contact of the kind (Component::kTriggerStayHook...) could reach a handler on
    // the collider's object or on the body that carries it.
    bool mayHear(Collider& collider, uint8_t hook);
    GameObject* carrierOf(Collider& collider);

    std::vector<Entry> entries_;
    std::vector<Hot> hot_;
    std::vector<uint32_t> stamps_;
    uint32_t stamp_ = 0;
    std::vector<uint32_t> freeSlots_;
    std::vector<uint32_t> fresh_;
    std::vector<uint32_t> dynamic_;
    std::vector<uint32_t> edited_;           // colliders whose fields changed since the last step
    std::vector<uint32_t> candidates_;       // the step's colliders to check (scratch)
    std::vector<Transform*> moved_;          // the transforms moved since the last step (scratch)
    std::vector<Transform*> queryMoved_;     // those moved since the last query (scratch)
    std::vector<uint32_t> queryCandidates_;  // the query's colliders to check (scratch)
    World* world_ = nullptr;                 // the world of the registered colliders
    std::vector<std::pair<uint64_t, Collider*>> overlapScratch_;
    std::vector<std::pair<uint64_t, Bounds>> solidScratch_;
    uint64_t nextOrder_ = 1;
    BroadphaseGrid grid_;
    QueryStats stats_;

    std::vector<Rigidbody*> bodies_;  // registration order
    std::vector<Rigidbody*> bodiesScratch_;
    // The step's pairs and events (scratch, kept to spare the allocations).
    std::vector<ContactPair> pairs_;
    std::vector<ContactEvent> events_;
    std::vector<AreaEvent> areaEvents_;
    ContactTracker tracker_;
    AreaContacts areas_;
};

// Calls fn once for every collider binned in the cells of the region's z range.
template <class Fn>
inline void PhysicsWorld::forCellsOf(const Bounds& region, uint32_t stamp, Fn&& fn) {
    auto visit = [&](const std::vector<uint32_t>& list) {
        for (uint32_t slot : list) {
            if (stamps_[slot] == stamp) continue;
            stamps_[slot] = stamp;
            fn(slot);
        }
    };
    visit(grid_.wide());
    int first = std::max(BroadphaseGrid::cellOf(region.min.z), grid_.firstCell());
    int last = std::min(BroadphaseGrid::cellOf(region.max.z), grid_.lastCell());
    for (int c = first; c <= last; ++c) visit(grid_.cell(c));
}

}  // namespace platform
