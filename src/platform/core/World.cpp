/*
 * Runs the game world: it owns the object tree, drives the component callbacks and advances game
 * time one frame at a time. A step updates the clock, then runs delayed calls, physics steps,
 * updates, sequences, late updates and rendering in that order. Destruction has two phases: an
 * object or component reads as dead at once, while its closing callbacks and its memory wait for
 * the queue at the end of the frame. Scene loads asked for inside a frame wait there too. Change
 * counters let cached lookups and the start pass skip work.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "platform/core/FrameThread.h"
#include "platform/core/Log.h"

namespace platform {

namespace {
World* gCurrent = nullptr;
// Slack for rounding in summed frame times: a call due at 1.0 still runs when the clock has
// reached only 0.99999995, instead of slipping a frame.
constexpr double kTimeEpsilon = 1e-7;
constexpr int kMaxPhysicsSteps = 8;
}  // namespace

size_t detail::nextSystemSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

World::World() {
    gCurrent = this;
}

World::~World() {
    // This only marks and queues. The queue must run before systems_ is cleared, because finishing
    // an object calls onObjectDestroyed on each system.
    for (auto& r : roots_) destroy(*r);
    processDestroyQueue();
    for (auto& e : sequences_) e->dead = true;
    sweepSequences();
    calls_.clear();
    roots_.clear();
    systems_.clear();
    if (gCurrent == this) gCurrent = nullptr;
}

World* World::current() {
    return gCurrent;
}
void World::makeCurrent() {
    gCurrent = this;
}

// Objects -------------------------------------------------------------------------------------

GameObject& World::createObject(std::string name, GameObject* parent) {
    auto o = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *o;
    ref.parent_ = parent;
    ref.activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
    if (parent)
        parent->children_.push_back(std::move(o));
    else
        roots_.push_back(std::move(o));
    return ref;
}

const std::vector<Component*>& World::componentsOfType(const std::type_info& type,
                                                       bool (*is)(Component*)) const {
    TypedComponents& t = typed_[std::type_index(type)];
    // The list is rebuilt only after a structure change, and in place, so a reference from an
    // earlier call for the same type shows the new contents and iterators into it no longer hold.
    if (t.version != structureVersion_) {
        t.list.clear();
        for (Component* c : components_)
            if (c && c->alive() && is(c)) t.list.push_back(c);
        t.version = structureVersion_;
    }
    return t.list;
}

void World::componentAdded(Component& c) {
    ++structureVersion_;
    ++tickChanges_;
    c.worldIndex_ = components_.size();
    components_.push_back(&c);
    if (c.hooks_) pendingStart_.push_back(&c);
    if (c.hooks_ & Component::kUpdateHook) updaters_.push_back(&c);
    if (c.hooks_ & Component::kLateUpdateHook) lateUpdaters_.push_back(&c);
    if (c.hooks_ & Component::kFixedUpdateHook) fixedUpdaters_.push_back(&c);
    // Inside a build the component waits as a Ref, so its Awake sees the finished tree. One added
    // to a hidden object outside a build gets no Awake until refreshHierarchy shows the object.
    if (buildDepth_ > 0)
        pendingCreate_.push_back(Ref<Component>(&c));
    else if (c.gameObject().activeInHierarchy())
        awakeAndEnable(c);
}

void World::awakeAndEnable(Component& c) {
    if (!c.alive()) return;
    if (!c.awakened_) {
        ++tickChanges_;
        // The flag goes up before the call, so an Awake that leads back here, by hiding and
        // showing its own object for instance, does not run a second time.
        c.awakened_ = true;
        c.Awake();
    }
    // Checked afresh because Awake may have destroyed, disabled or hidden the component.
    // enableNotified_ records that OnEnable was called, which keeps it paired with one later
    // OnDisable.
    if (c.alive() && c.enabled_ && !c.enableNotified_ && c.gameObject().activeInHierarchy()) {
        c.enableNotified_ = true;
        c.OnEnable();
    }
}

World::BuildScope::BuildScope(World& w) : world_(w) {
    ++world_.buildDepth_;
}
World::BuildScope::~BuildScope() {
    // Scopes nest, and only the outermost one wakes what was built: an instantiate inside a scene
    // builder leaves its components waiting until the builder is done.
    if (--world_.buildDepth_ == 0) world_.closeBuild();
}

void World::closeBuild() {
    while (!pendingCreate_.empty()) {
        std::vector<Ref<Component>> batch;
        // The batch is taken out first because an Awake can open a build scope of its own and grow
        // pendingCreate_ while this loop runs.
        batch.swap(pendingCreate_);
        for (const Ref<Component>& ref : batch) {
            // One destroyed by an earlier one's Awake (or by a scene load it ran) reads as none.
            Component* c = ref.get();
            if (c && c->gameObject().activeInHierarchy()) awakeAndEnable(*c);
        }
    }
}

void World::objectActiveChanged(GameObject& o) {
    bool parentActive = o.parent_ ? o.parent_->activeInHierarchy_ : true;
    refreshHierarchy(o, parentActive);
}

void World::refreshHierarchy(GameObject& o, bool parentActive) {
    bool now = parentActive && o.activeSelf_;
    // Children depend only on this result and their own flag, so when it is unchanged nothing
    // below can change either.
    if (now == o.activeInHierarchy_) return;
    o.activeInHierarchy_ = now;
    if (now) ++tickChanges_;
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (!c.alive()) continue;
        if (now) {
            if (!o.activeInHierarchy_) break;  // a callback hid it again
            if (buildDepth_ > 0 && !c.awakened_)
                pendingCreate_.push_back(Ref<Component>(&c));
            else
                awakeAndEnable(c);
        } else {
            stopSequences(c);
            if (c.enableNotified_) {
                c.enableNotified_ = false;
                c.OnDisable();
            }
        }
    }
    // Passes the object's state as it stands now, not the computed one: if a callback hid the
    // object again, the children must follow that.
    for (size_t i = 0; i < o.children_.size(); ++i) refreshHierarchy(*o.children_[i], o.activeInHierarchy_);
}

void World::componentEnabledChanged(Component& c) {
    ++tickChanges_;
    if (!c.alive() || !c.awakened_ || !c.gameObject().activeInHierarchy()) return;
    if (c.enabled_ && !c.enableNotified_) {
        c.enableNotified_ = true;
        c.OnEnable();
    } else if (!c.enabled_ && c.enableNotified_) {
        c.enableNotified_ = false;
        c.OnDisable();
    }
}

GameObject& World::instantiate(const GameObject& original, GameObject* parent) {
    // Declared outside the block so that it closes last: the copied Refs are retargeted and the
    // CloneContext is gone before this scope can run any Awake, so copies an Awake makes do not
    // register with that context.
    BuildScope scope(*this);
    GameObject* copy;
    {
        CloneContext ctx;
        copy = &copyTree(original, parent, ctx);
        ctx.remapAll();
    }
    return *copy;
}

GameObject& World::copyTree(const GameObject& src, GameObject* parent, CloneContext& ctx) {
    GameObject& o = createObject(src.name, parent);
    o.tag = src.tag;
    o.activeSelf_ = src.activeSelf_;
    o.activeInHierarchy_ = (parent ? parent->activeInHierarchy_ : true) && o.activeSelf_;
    o.transform_.copyLocal(src.transform_);
    ctx.map(&src, &o);
    for (auto& c : src.components_) {
        if (!c->alive()) continue;
        auto copy = c->clone();
        ctx.map(c.get(), copy.get());
        o.attachComponent(std::move(copy));
    }
    for (auto& ch : src.children_)
        if (ch->alive()) copyTree(*ch, &o, ctx);
    return o;
}

void World::markDestroyed(GameObject& o) {
    ++structureVersion_;
    o.destroyPending_ = true;
    o.markDestroyed();
    for (auto& c : o.components_) {
        // Must come before markDestroyed: stopSequences finds entries through their owner Ref,
        // which reads as none once the component is marked.
        stopSequences(*c);
        c->markDestroyed();
    }
    for (auto& ch : o.children_) markDestroyed(*ch);
}

void World::destroy(GameObject& o) {
    if (o.destroyPending_) return;
    ++structureVersion_;
    markDestroyed(o);
    destroyQueue_.push_back(&o);
}

void World::destroy(Component& c) {
    if (c.destroyQueued_) return;
    c.destroyQueued_ = true;
    ++structureVersion_;
    stopSequences(c);
    c.markDestroyed();
    componentDestroyQueue_.push_back(&c);
}

void World::setParent(GameObject& o, GameObject* newParent, bool worldPositionStays) {
    if (o.parent_ == newParent) return;
    ++structureVersion_;
    for (GameObject* p = newParent; p; p = p->parent_)
        assert(p != &o && "an object cannot become its own descendant");
    Vec3 pos = o.transform_.position();
    Quat rot = o.transform_.rotation();
    // Kept because detach clears parent_, and the old ancestors still have to give up the watcher
    // counts of this subtree.
    GameObject* oldParent = o.parent_;
    std::unique_ptr<GameObject> owned = detach(o);
    for (GameObject* p = oldParent; p; p = p->parent_) {
        p->watchersBelow_ -= o.watchersBelow_;
        p->poseWatchersBelow_ -= o.poseWatchersBelow_;
    }
    o.parent_ = newParent;
    // Each ancestor's count includes what lies below it: moving a subtree with 2 watchers takes 2
    // off every old ancestor and adds 2 to every new one, so a shared ancestor ends unchanged.
    // Transform::touch relies on these sums.
    for (GameObject* p = newParent; p; p = p->parent_) {
        p->watchersBelow_ += o.watchersBelow_;
        p->poseWatchersBelow_ += o.poseWatchersBelow_;
    }
    if (newParent)
        newParent->children_.push_back(std::move(owned));
    else
        roots_.push_back(std::move(owned));
    if (worldPositionStays) {
        o.transform_.setPosition(pos);
        o.transform_.setRotation(rot);
    }
    // Needed even when the local values stay the same bit for bit, since the new chain can give
    // another world pose and cached ones must see a newer stamp.
    o.transform_.touch();
    objectActiveChanged(o);
}

namespace {
void addMoved(std::vector<Transform*>& list, int Transform::*at, Transform& t) {
    // The stored index doubles as the membership flag, so a transform that moves many times is
    // listed once.
    if (t.*at >= 0) return;
    t.*at = static_cast<int>(list.size());
    list.push_back(&t);
}
void removeMoved(std::vector<Transform*>& list, int Transform::*at, Transform& t) {
    if (t.*at < 0) return;
    assert(list[static_cast<size_t>(t.*at)] == &t);
    Transform* last = list.back();
    // The last entry fills the hole, so removal needs no search or shift: taking A out of A, B, C
    // leaves C, B. Setting t's index to -1 comes last because t may itself be the last entry.
    list[static_cast<size_t>(t.*at)] = last;
    last->*at = t.*at;
    list.pop_back();
    t.*at = -1;
}
void takeMoved(std::vector<Transform*>& list, int Transform::*at, std::vector<Transform*>& out) {
    out.clear();
    out.swap(list);
    for (Transform* t : out) t->*at = -1;
}
}  // namespace

void World::transformMoved(Transform& t) {
    addMoved(movedTransforms_, &Transform::movedAt_, t);
    addMoved(queryMovedTransforms_, &Transform::queryMovedAt_, t);
}

void World::transformGone(Transform& t) {
    removeMoved(movedTransforms_, &Transform::movedAt_, t);
    removeMoved(queryMovedTransforms_, &Transform::queryMovedAt_, t);
}

void World::takeMovedTransforms(std::vector<Transform*>& out) {
    takeMoved(movedTransforms_, &Transform::movedAt_, out);
}

void World::takeTransformsMovedSinceQuery(std::vector<Transform*>& out) {
    takeMoved(queryMovedTransforms_, &Transform::queryMovedAt_, out);
}

void World::keepAlive(GameObject& o) {
    assert(!o.parent_ && "only root objects can be kept alive across scene loads");
    o.keepAlive_ = true;
}

void World::finishDestroy(Component& c) {
    // OnDisable goes only to a component whose OnEnable was called, and OnDestroy only to one that
    // had its Awake.
    if (c.enableNotified_) {
        c.enableNotified_ = false;
        c.OnDisable();
    }
    if (c.awakened_) c.OnDestroy();
    // Blanked rather than erased so that the other components' worldIndex_ stay right during the
    // pass; processDestroyQueue closes the gaps at the end.
    components_[c.worldIndex_] = nullptr;
    componentsDirty_ = true;
    if (c.hooks_) {
        for (auto* list : {&pendingStart_, &updaters_, &lateUpdaters_, &fixedUpdaters_}) {
            auto it = std::find(list->begin(), list->end(), &c);
            if (it != list->end()) list->erase(it);
        }
    }
}

void World::finishDestroy(GameObject& o) {
    for (auto& c : o.components_) finishDestroy(*c);
    for (auto& ch : o.children_) finishDestroy(*ch);
    for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->onObjectDestroyed(*this, o);
}

std::unique_ptr<GameObject> World::detach(GameObject& o) {
    auto& list = o.parent_ ? o.parent_->children_ : roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &o; });
    assert(it != list.end());
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    o.parent_ = nullptr;
    return owned;
}

void World::processDestroyQueue() {
    // Closing callbacks can destroy more, so the queues are swapped out and drained until both
    // stay empty.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        ++structureVersion_;
        std::vector<Component*> comps;
        comps.swap(componentDestroyQueue_);
        for (Component* c : comps) {
            GameObject& o = c->gameObject();
            if (o.destroyPending_) continue;  // goes with its object
            finishDestroy(*c);
            auto it = std::find_if(o.components_.begin(), o.components_.end(),
                                   [&](auto& p) { return p.get() == c; });
            if (it != o.components_.end()) o.components_.erase(it);
        }
        std::vector<GameObject*> batch;
        batch.swap(destroyQueue_);
        // Objects inside another destroyed subtree go with it.
        std::vector<GameObject*> tops;
        // Sorting puts equal pointers side by side, as unique needs. It also means that destroyed
        // objects finish in address order, not in the order of the destroy calls.
        std::sort(batch.begin(), batch.end());
        batch.erase(std::unique(batch.begin(), batch.end()), batch.end());
        for (GameObject* o : batch)
            if (!o->parent_ || !o->parent_->destroyPending_) tops.push_back(o);
        // The callbacks of the whole batch run before its first object is freed, so one object's
        // OnDestroy can still reach another that is going with it.
        for (GameObject* o : tops) finishDestroy(*o);
        // Roots go in one pass over the root list (a scene load or teardown removes thousands).
        std::unordered_set<GameObject*> goingRoots;
        for (GameObject* o : tops) {
            if (o->parent_)
                detach(*o).reset();
            else
                goingRoots.insert(o);
        }
        if (!goingRoots.empty()) {
            auto gone = std::stable_partition(roots_.begin(), roots_.end(),
                                              [&](auto& r) { return goingRoots.count(r.get()) == 0; });
            roots_.erase(gone, roots_.end());
        }
    }
    if (componentsDirty_) {
        components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
        for (size_t i = 0; i < components_.size(); ++i) components_[i]->worldIndex_ = i;
        componentsDirty_ = false;
    }
}

static void collectWithTag(const GameObject& o, std::string_view tag, std::vector<GameObject*>& out,
                           bool firstOnly) {
    if (!o.alive() || !o.activeInHierarchy()) return;
    if (o.tag == tag) {
        out.push_back(const_cast<GameObject*>(&o));
        if (firstOnly) return;
    }
    for (int i = 0; i < o.childCount(); ++i) {
        collectWithTag(*o.child(i), tag, out, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

GameObject* World::findWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& r : roots_) {
        collectWithTag(*r, tag, out, true);
        if (!out.empty()) return out.front();
    }
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& r : roots_) collectWithTag(*r, tag, out, false);
    return out;
}

static GameObject* findNamed(const GameObject& o, std::string_view name) {
    if (!o.alive() || !o.activeInHierarchy()) return nullptr;
    if (o.name == name) return const_cast<GameObject*>(&o);
    for (int i = 0; i < o.childCount(); ++i)
        if (GameObject* g = findNamed(*o.child(i), name)) return g;
    return nullptr;
}

GameObject* World::findByName(std::string_view name) const {
    for (auto& r : roots_)
        if (GameObject* g = findNamed(*r, name)) return g;
    return nullptr;
}

static size_t countTree(const GameObject& o) {
    size_t n = 1;
    for (int i = 0; i < o.childCount(); ++i) n += countTree(*o.child(i));
    return n;
}

size_t World::objectCount() const {
    size_t n = 0;
    for (auto& r : roots_) n += countTree(*r);
    return n;
}

// Frame loop ----------------------------------------------------------------------------------

void World::step(float wallDelta) {
    // While this is set, loadScene only records the request, so the scene is not torn down in the
    // middle of a callback pass.
    inFrame_ = true;
    time_.frameCount++;
    // With a maxDeltaTime of 0.1 and a timeScale of 0.5, a stall of 0.5 s counts as 0.1 s unscaled
    // and 0.05 s of game time; a negative delta counts as 0.
    time_.unscaledDeltaTime = std::min(std::max(wallDelta, 0.0f), time_.maxDeltaTime);
    time_.unscaledTime += time_.unscaledDeltaTime;
    time_.deltaTime = time_.clockHeld ? 0.0f : time_.unscaledDeltaTime * time_.timeScale;
    time_.time += time_.deltaTime;

    runDelayedCalls();     // 1
    FrameThread::drain();  // 2
    for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->onInput(*this);
    runPhysics();                                                                                    // 3
    runUpdates();                                                                                    // 4
    runSequences();                                                                                  // 5
    for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->onTweens(*this, time_.deltaTime);  // 6
    runLateUpdates();                                                                                // 7
    for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->onRender(*this);                   // 8
    endOfFrame();                                                                                    // 9
    inFrame_ = false;
}

void World::runFrames(int n) {
    for (int i = 0; i < n; ++i) step(fixedFrameTime);
}

void World::runFor(double gameSeconds) {
    double until = time_.time + gameSeconds - kTimeEpsilon;
    // Guard against a stopped clock: at most as many frames as the wall time would take.
    long limit = static_cast<long>(std::ceil(gameSeconds / fixedFrameTime)) + 1;
    // For 1 second at a fixedFrameTime of 0.25 the limit is 4 + 1 = 5 frames, which ends the loop
    // even when timeScale is 0 and the time stands still.
    for (long i = 0; i < limit && time_.time < until; ++i) step(fixedFrameTime);
}

bool World::shouldTick(Component& c) const {
    return c.alive() && c.enabled_ && c.awakened_ && c.gameObject().activeInHierarchy();
}

void World::ensureStarted(Component& c) {
    if (c.started_) return;
    c.started_ = true;
    c.Start();
}

void World::runDelayedCalls() {
    if (time_.timeScale == 0.0f || time_.clockHeld) return;  // a stopped clock holds every delayed call
    // Keys are gathered before anything runs, because a call may schedule or cancel others and
    // change calls_ under the loop.
    std::vector<std::pair<double, uint64_t>> due;
    for (auto& [key, call] : calls_) {
        // Keys sort by due time and then by sequence number, so the first one not yet due ends the
        // scan, and calls due together run in the order they were made.
        if (key.first > time_.time + kTimeEpsilon) break;
        if (call.frame < time_.frameCount) due.push_back(key);
    }
    for (auto& key : due) {
        auto it = calls_.find(key);
        if (it == calls_.end()) continue;  // cancelled by an earlier call
        // Moved out before the erase so the function stays alive while it runs, even if it cancels
        // its owner's calls.
        DelayedCall call = std::move(it->second);
        calls_.erase(it);
        if (!call.owner) continue;
        if (callTrace_) callTrace_(call.name);
        call.fn();
    }
}

void World::runPhysics() {
    physicsAccumulator_ += time_.deltaTime;
    const double step = time_.fixedDeltaTime;
    int steps = 0;
    // Inside a physics step the frame time reads as the fixed step.
    const float frameDelta = time_.deltaTime;
    time_.deltaTime = time_.fixedDeltaTime;
    // With a step of 0.02, 0.01 left over and a frame of 0.035, the 0.045 gives two steps and
    // leaves 0.005 for the next frame. The cap bounds the work after a long frame.
    while (physicsAccumulator_ + kTimeEpsilon >= step && steps < kMaxPhysicsSteps) {
        size_t n = fixedUpdaters_.size();
        for (size_t i = 0; i < n && i < fixedUpdaters_.size(); ++i) {
            Component* c = fixedUpdaters_[i];
            if (!shouldTick(*c)) continue;
            ensureStarted(*c);
            if (shouldTick(*c)) c->FixedUpdate();
        }
        for (size_t si = 0; si < systems_.size(); ++si)
            systems_[si]->onPhysicsStep(*this, time_.fixedDeltaTime);
        physicsAccumulator_ -= step;
        ++steps;
    }
    time_.deltaTime = frameDelta;
    // Time beyond the cap is dropped, keeping only the part below one step: 0.25 at a step of 0.02
    // runs 8 steps, and the remaining 0.09 becomes 0.01.
    if (physicsAccumulator_ >= step) physicsAccumulator_ = std::fmod(physicsAccumulator_, step);
}

void World::runUpdates() {
    // Start for those about to get their first every-frame call; components made by a Start
    // join the pass. Started ones leave the list. The waiting ones that could not tick at the
    // end of the last pass still cannot while nothing was added, created, enabled or shown.
    if (startPassAt_ != tickChanges_) {
        const uint64_t before = tickChanges_;
        bool started = false;
        for (size_t i = 0; i < pendingStart_.size(); ++i) {
            Component* c = pendingStart_[i];
            if (shouldTick(*c) && !c->started_) {
                ensureStarted(*c);
                started = true;
            }
        }
        std::erase_if(pendingStart_, [](Component* c) { return c->started_; });
        // A quiet pass stores the counter, so later frames skip this block until something moves
        // it. After a Start, or a change during the pass, the all-ones value forces another look
        // next frame.
        startPassAt_ = !started && tickChanges_ == before ? before : ~uint64_t{0};
    }
    size_t n = updaters_.size();
    for (size_t i = 0; i < n && i < updaters_.size(); ++i) {
        Component* c = updaters_[i];
        // A component enabled after the start pass may not have had its Start yet, so it waits for
        // a later frame rather than update unstarted.
        if (c->started_ && shouldTick(*c)) c->Update();
    }
}

void World::runLateUpdates() {
    size_t n = lateUpdaters_.size();
    for (size_t i = 0; i < n && i < lateUpdaters_.size(); ++i) {
        Component* c = lateUpdaters_[i];
        if (c->started_ && shouldTick(*c)) c->LateUpdate();
    }
}

void World::endOfFrame() {
    processDestroyQueue();
    if (pendingScene_) performSceneLoad();
}

// Delayed calls -------------------------------------------------------------------------------

void World::scheduleCall(Component& owner, float delay, std::function<void()> fn, std::string name) {
    if (!owner.alive()) return;
    double due = time_.time + std::max(0.0f, delay);
    calls_.emplace(std::make_pair(due, callSeq_++),
                   DelayedCall{Ref<Component>(&owner), time_.frameCount, std::move(fn), std::move(name)});
}

void World::cancelCalls(const Component& owner, const std::string* name) {
    for (auto it = calls_.begin(); it != calls_.end();) {
        if (it->second.owner.get() == &owner && (!name || it->second.name == *name))
            it = calls_.erase(it);
        else
            ++it;
    }
}

bool World::hasCall(const Component& owner, const std::string& name) const {
    for (auto& [key, call] : calls_)
        if (call.owner.get() == &owner && call.name == name) return true;
    return false;
}

// Sequences -----------------------------------------------------------------------------------

void World::startSequence(Component& owner, Sequence sequence) {
    Sequence::Handle h = sequence.release();
    if (!h) return;
    if (!owner.alive() || !owner.gameObject().activeInHierarchy()) {
        Log::error("sequence not started: its object is inactive (" + owner.gameObject().name + ")");
        h.destroy();
        return;
    }
    // Set before the first resume, because the first wait reads the world through the promise.
    h.promise().world = this;
    h.promise().waitFrame = time_.frameCount;
    auto entry = std::make_unique<SequenceEntry>();
    entry->owner = Ref<Component>(&owner);
    entry->object = &owner.gameObject();
    entry->handle = h;
    SequenceEntry& e = *entry;
    // Stored before it runs, so that stopSequences can find it when the body hides or destroys its
    // own object. Entries are held by pointer, so e stays valid when the body starts more
    // sequences and the vector grows.
    sequences_.push_back(std::move(entry));
    resume(e);
}

void World::resume(SequenceEntry& e) {
    // While this is set the sweep leaves the entry alone, because a coroutine frame must not be
    // destroyed while its body is executing. A sequence that stops itself is marked dead and freed
    // by a later sweep.
    e.running = true;
    e.handle.resume();
    e.running = false;
    if (e.handle.done()) e.dead = true;
}

void World::stopSequences(const Component& owner) {
    for (auto& e : sequences_)
        if (e->owner.get() == &owner) e->dead = true;
}

void World::runSequences() {
    size_t n = sequences_.size();
    for (size_t i = 0; i < n; ++i) {
        SequenceEntry& e = *sequences_[i];
        if (e.dead || e.running) continue;
        if (!e.owner || !e.object->activeInHierarchy()) {
            e.dead = true;
            continue;
        }
        auto& p = e.handle.promise();
        // The frame test makes even a zero-second wait last until the next frame at least.
        if (p.waitFrame < time_.frameCount && time_.time + kTimeEpsilon >= p.resumeAt) resume(e);
    }
    sweepSequences();
}

void World::sweepSequences() {
    // Partition, not remove_if: the dead entries must still be whole when their frames go.
    auto dead = std::stable_partition(sequences_.begin(), sequences_.end(),
                                      [](auto& e) { return !(e->dead && !e->running); });
    for (auto it = dead; it != sequences_.end(); ++it) (*it)->handle.destroy();
    sequences_.erase(dead, sequences_.end());
}

void WaitForSeconds::await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    // At game time 10, a wait of 1.5 is over at 11.5; with timeScale at 0 the clock stands still
    // and so does the wait.
    p.resumeAt = p.world->time().time + seconds;
    p.waitFrame = p.world->time().frameCount;
}

void NextFrame::await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    // Minus infinity makes the time test in runSequences pass at once, leaving only the frame test
    // to hold the sequence back.
    p.resumeAt = -std::numeric_limits<double>::infinity();
    p.waitFrame = p.world->time().frameCount;
}

// Scenes --------------------------------------------------------------------------------------

void World::registerScene(std::string name, int buildIndex, SceneBuilder builder) {
    scenes_.push_back({std::move(name), buildIndex, std::move(builder)});
}

void World::loadScene(std::string_view name) {
    for (auto& s : scenes_) {
        if (s.name == name) {
            pendingScene_ = &s;
            if (!inFrame_) performSceneLoad();
            return;
        }
    }
    Log::error("no scene named " + std::string(name));
}

void World::loadScene(int buildIndex) {
    for (auto& s : scenes_) {
        if (s.buildIndex == buildIndex) {
            loadScene(s.name);
            return;
        }
    }
    Log::error("no scene with build index " + std::to_string(buildIndex));
}

void World::reloadScene() {
    loadScene(activeScene_);
}

void World::performSceneLoad() {
    const SceneEntry* scene = pendingScene_;
    // Cleared before any callback runs, so a load requested by one of them is kept: inside a frame
    // it waits for the end of the next one, outside it runs at once.
    pendingScene_ = nullptr;
    for (auto& r : roots_)
        if (!r->keepAlive_ && !r->destroyPending_) {
            markDestroyed(*r);
            destroyQueue_.push_back(r.get());
        }
    processDestroyQueue();
    // Sequences and calls left by destroyed owners go before the new scene is built; those whose
    // owner was kept alive carry on.
    sweepSequences();
    for (auto it = calls_.begin(); it != calls_.end();)
        it = it->second.owner ? std::next(it) : calls_.erase(it);
    activeScene_ = scene->name;
    ++sceneLoads_;
    {
        // The scope holds back each Awake until the builder has returned, and onSceneLoaded comes
        // after those Awakes.
        BuildScope scope(*this);
        scene->builder(*this);
    }
    for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->onSceneLoaded(*this);
}

// Time ----------------------------------------------------------------------------------------

float Time::deltaTime() {
    return World::current()->time().deltaTime;
}
double Time::time() {
    return World::current()->time().time;
}
float Time::timeScale() {
    return World::current()->time().timeScale;
}
void Time::setTimeScale(float s) {
    // A negative scale would run game time backwards, so it becomes 0, which stops the clock.
    World::current()->time().timeScale = std::max(0.0f, s);
}
long Time::frameCount() {
    return World::current()->time().frameCount;
}

}  // namespace platform
