#pragma once
// The world: owns the scene objects, runs the frame loop, keeps game time, delayed calls,
// timed sequences and the scene registry.
//
// One frame (step), in this order:
//   1. delayed calls whose time has come, in due-time order (ties: order of scheduling);
//      a call scheduled in this frame never runs in this frame, even with delay 0
//   2. input: work posted to the frame thread, then each system's onInput
//   3. physics steps of 0.02 s game time (accumulated, at most 8 a frame); each step is
//      FixedUpdate of all components, then each system's onPhysicsStep
//   4. Start of components about to get their first Update, then Update of all
//   5. timed sequences whose wait is over resume
//   6. each system's onTweens (game time)
//   7. LateUpdate of all
//   8. each system's onRender
//   9. end of frame: deferred destroys, then a requested scene load or reload
//
// Lifecycle: Awake once when the object is first active in the hierarchy (also for a disabled
// component), OnEnable right after it when enabled and each time enabled+active becomes true,
// OnDisable when that ends and before destruction, Start just before the first every-frame
// call, OnDestroy at destruction. While a BuildScope is open (scene building) creation is
// deferred until the scope closes, so builders can set fields before Awake runs.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"

namespace platform {

class World;

// Engine subsystems (physics, tweens, UI input, renderer) hook into the frame here.
class WorldSystem {
  public:
    virtual ~WorldSystem() = default;
    virtual void onInput(World&) {}
    virtual void onPhysicsStep(World&, float /*step*/) {}
    virtual void onTweens(World&, float /*deltaTime*/) {}
    virtual void onRender(World&) {}
    // Before an object's memory is released at the end of the frame.
    virtual void onObjectDestroyed(World&, GameObject&) {}
    // After a scene load has built the new scene.
    virtual void onSceneLoaded(World&) {}
};

struct TimeState {
    double time = 0;      // game time, seconds
    float deltaTime = 0;  // this frame's game time
    float timeScale = 1;  // game time scale
    float fixedDeltaTime = 0.02f;
    float maxDeltaTime = 0.1f;  // cap on one frame's wall delta
    double unscaledTime = 0;
    float unscaledDeltaTime = 0;
    long frameCount = 0;
    // Set while something covers the whole game (a full-screen ad): game time stands still as
    // if the time scale were 0, whatever the game sets the scale to; unscaled time runs on.
    bool clockHeld = false;
};

class World {
  public:
    using SceneBuilder = std::function<void(World&)>;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the static helpers (Time, finds) refer to: the most recent one alive.
    static World* current();
    void makeCurrent();

    // Objects ------------------------------------------------------------------------------
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Copies a template with its components and children; Refs that point into the copied
    // subtree are remapped to the copy.
    GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);
    // Deferred to the end of the frame; the target and its subtree read as none at once.
    void destroy(GameObject& object);
    void destroy(Component& component);
    void setParent(GameObject& object, GameObject* newParent, bool worldPositionStays = true);
    // Keep-alive: a root object that survives scene loads.
    void keepAlive(GameObject& object);

    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    GameObject* findWithTag(std::string_view tag) const;  // active objects only
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    GameObject* findByName(std::string_view name) const;  // active objects only
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    // Every live component that is a T, in creation order, shown or not. Kept per type until
    // a component is added or destroyed (structureVersion), so the finds above cost a frame
    // only the components of their type, however big the scene.
    template <class T>
    const std::vector<Component*>& componentsOfType() const;
    size_t objectCount() const;

    // Defers creation callbacks for objects made while it is open.
    class BuildScope {
      public:
        explicit BuildScope(World& w);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

      private:
        World& world_;
    };

    // Frame loop ---------------------------------------------------------------------------
    // One frame with the given wall-clock delta (capped, then scaled by the time scale).
    void step(float wallDelta);
    // Headless stepper: n frames of the fixed frame time.
    void runFrames(int n);
    void runFor(double gameSeconds);  // frames of fixedFrameTime until this much game time passed
    float fixedFrameTime = 1.0f / 60.0f;

    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }

    // Systems ------------------------------------------------------------------------------
    template <class T>
    T& system();
    template <class T>
    T* findSystem() const;

    // Scenes -------------------------------------------------------------------------------
    void registerScene(std::string name, int buildIndex, SceneBuilder builder);
    // Takes effect at the end of the frame (at once when called outside a frame).
    void loadScene(std::string_view name);
    void loadScene(int buildIndex);
    void reloadScene();
    const std::string& activeScene() const { return activeScene_; }
    int sceneLoads() const { return sceneLoads_; }
    // True from a load request until the load takes place at the end of the frame: what the
    // scene shows meanwhile is about to go.
    bool sceneLoadPending() const { return pendingScene_ != nullptr; }

    // Used by Component -------------------------------------------------------------------
    void scheduleCall(Component& owner, float delay, std::function<void()> fn, std::string name);
    void cancelCalls(const Component& owner, const std::string* name);
    bool hasCall(const Component& owner, const std::string& name) const;
    void startSequence(Component& owner, Sequence sequence);
    void stopSequences(const Component& owner);
    void componentEnabledChanged(Component& c);
    void objectActiveChanged(GameObject& o);
    void componentAdded(Component& c);
    // The transforms changed since the last take, each once (its descendants moved with it).
    // Transform::touch adds a transform and its destruction removes it; the physics step
    // takes the list, so it visits only the colliders that may have moved. A second list,
    // taken by every physics query, holds those changed since the last query.
    void transformMoved(Transform& t);
    void transformGone(Transform& t);
    void takeMovedTransforms(std::vector<Transform*>& out);
    void takeTransformsMovedSinceQuery(std::vector<Transform*>& out);
    bool inFrame() const { return inFrame_; }
    // Grows whenever an object's ancestry or the set of live components can have changed (a
    // re-parenting, a component added, a destroy requested or carried out), so lookups up the
    // parent chain (the body that carries a collider) can be kept until it moves.
    uint64_t structureVersion() const { return structureVersion_; }
    // Grows whenever a transform with a pose watcher at or below it changes
    // (GameObject::addPoseWatcher).
    uint64_t watchedPoseVersion() const { return watchedPoseVersion_; }
    void watchedPoseMoved() { ++watchedPoseVersion_; }
    // Every delayed call that ran, by name, for the debug trace and for tests.
    void setCallTrace(std::function<void(const std::string&)> trace) { callTrace_ = std::move(trace); }

  private:
    struct DelayedCall {
        Ref<Component> owner;
        long frame;
        std::function<void()> fn;
        std::string name;
    };
    struct SequenceEntry {
        Ref<Component> owner;
        GameObject* object;
        Sequence::Handle handle;
        bool dead = false;
        bool running = false;
    };
    struct SceneEntry {
        std::string name;
        int buildIndex;
        SceneBuilder builder;
    };

    void runDelayedCalls();
    void runPhysics();
    void runUpdates();
    void runSequences();
    void runLateUpdates();
    void endOfFrame();
    void ensureStarted(Component& c);
    bool shouldTick(Component& c) const;
    void refreshHierarchy(GameObject& o, bool parentActive);
    void awakeAndEnable(Component& c);
    void markDestroyed(GameObject& o);
    void finishDestroy(GameObject& o);
    void finishDestroy(Component& c);
    void sweepSequences();
    void resume(SequenceEntry& e);
    void performSceneLoad();
    void closeBuild();
    GameObject& copyTree(const GameObject& src, GameObject* parent, CloneContext& ctx);
    void processDestroyQueue();
    std::unique_ptr<GameObject> detach(GameObject& o);

    TimeState time_;
    double physicsAccumulator_ = 0;
    bool inFrame_ = false;
    int buildDepth_ = 0;
    std::vector<Ref<Component>> pendingCreate_;  // handles: a scene load may free them first

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> components_;  // creation order; nulls compacted at end of frame
    // Components with every-frame hooks, in creation order: the only ones each pass visits.
    std::vector<Component*> pendingStart_, updaters_, lateUpdaters_, fixedUpdaters_;
    bool componentsDirty_ = false;
    // Grows whenever a component may have become able to tick (added, created, enabled, its
    // object shown), so the Start pass can pass over a waiting list where nothing changed.
    uint64_t tickChanges_ = 0;
    uint64_t startPassAt_ = ~uint64_t{0};  // tickChanges_ after a Start pass that started none
    std::vector<Transform*> movedTransforms_, queryMovedTransforms_;
    uint64_t structureVersion_ = 0;
    uint64_t watchedPoseVersion_ = 0;
    struct TypedComponents {
        uint64_t version = ~uint64_t{0};
        std::vector<Component*> list;
    };
    mutable std::unordered_map<std::type_index, TypedComponents> typed_;
    const std::vector<Component*>& componentsOfType(const std::type_info& type, bool (*is)(Component*)) const;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;

    std::map<std::pair<double, uint64_t>, DelayedCall> calls_;
    uint64_t callSeq_ = 0;
    std::function<void(const std::string&)> callTrace_;
    std::vector<std::unique_ptr<SequenceEntry>> sequences_;

    // Walked by index: a system's hook may add another system (the vector may grow meanwhile).
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    // By system class (systemSlot): the physics queries look theirs up every ray.
    std::vector<WorldSystem*> systemsBySlot_;

    std::vector<SceneEntry> scenes_;
    std::string activeScene_;
    const SceneEntry* pendingScene_ = nullptr;
    int sceneLoads_ = 0;
};

template <class T>
const std::vector<Component*>& World::componentsOfType() const {
    return componentsOfType(typeid(T), [](Component* c) { return componentCast<T>(c) != nullptr; });
}

template <class T>
T* World::findObjectOfType(bool includeInactive) const {
    for (Component* c : componentsOfType<T>()) {
        if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
        return componentCast<T>(c);
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (Component* c : componentsOfType<T>()) {
        if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
        out.push_back(componentCast<T>(c));
    }
    return out;
}

namespace detail {
// A small number per system class, the same in every world, handed out on first use.
size_t nextSystemSlot();
template <class T>
size_t systemSlot() {
    static const size_t slot = nextSystemSlot();
    return slot;
}
}  // namespace detail

template <class T>
T& World::system() {
    if (T* s = findSystem<T>()) return *s;
    auto owned = std::make_unique<T>();
    T& ref = *owned;
    const size_t slot = detail::systemSlot<T>();
    if (slot >= systemsBySlot_.size()) systemsBySlot_.resize(slot + 1, nullptr);
    systemsBySlot_[slot] = owned.get();
    systems_.push_back(std::move(owned));
    return ref;
}

template <class T>
T* World::findSystem() const {
    const size_t slot = detail::systemSlot<T>();
    return slot < systemsBySlot_.size() ? static_cast<T*>(systemsBySlot_[slot]) : nullptr;
}

// Static access to the current world's clock, as the game's rules read it.
struct Time {
    static float deltaTime();
    static double time();
    static float timeScale();
    static void setTimeScale(float s);
    static long frameCount();
};

}  // namespace platform
