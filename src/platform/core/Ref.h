#pragma once
// Weak handles to scene objects and components.
//
// Every Object owns a small shared "liveness" cell pointing back at it. A Ref holds the cell,
// so it reads as none (nullptr) as soon as its target is destroyed, even before the memory is
// released at the end of the frame. Copies of a template remap the Refs inside the copied
// subtree: while a copy is being made, each Ref copy-constructed registers itself with the
// active CloneContext, which retargets it once the whole subtree exists.
#include <cassert>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace platform {

class Object;

struct Liveness {
    Object* target = nullptr;
};

class Object {
  public:
    Object() : live_(std::make_shared<Liveness>(Liveness{this})) {}
    Object(const Object&) : live_(std::make_shared<Liveness>(Liveness{this})) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { live_->target = nullptr; }

    bool alive() const { return live_->target != nullptr; }
    const std::shared_ptr<Liveness>& liveness() const { return live_; }

  protected:
    void markDestroyed() { live_->target = nullptr; }

  private:
    std::shared_ptr<Liveness> live_;
};

class RefBase;

// Collects the Refs copied while a template is copied; see World::instantiate.
class CloneContext {
  public:
    CloneContext();
    ~CloneContext();
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

    void map(const Object* original, Object* copy) { map_[original] = copy; }
    void remapAll();

    static CloneContext* active();
    void add(RefBase* r) { refs_.insert(r); }
    void remove(RefBase* r) { refs_.erase(r); }

  private:
    CloneContext* previous_;
    std::unordered_map<const Object*, Object*> map_;
    std::unordered_set<RefBase*> refs_;
};

class RefBase {
  public:
    RefBase() = default;
    explicit RefBase(const Object* o) : live_(o ? o->liveness() : nullptr) {}
    RefBase(const RefBase& o) : live_(o.live_) {
        if (auto* c = CloneContext::active()) c->add(this);
    }
    // Moves (a vector growing) are not copies of a template's fields: they never register.
    RefBase(RefBase&& o) noexcept : live_(std::move(o.live_)) {}
    RefBase& operator=(const RefBase& o) {
        live_ = o.live_;
        return *this;
    }
    RefBase& operator=(RefBase&& o) noexcept {
        live_ = std::move(o.live_);
        return *this;
    }
    ~RefBase() {
        if (auto* c = CloneContext::active()) c->remove(this);
    }

    Object* object() const { return live_ ? live_->target : nullptr; }
    explicit operator bool() const { return object() != nullptr; }

  protected:
    friend class CloneContext;
    std::shared_ptr<Liveness> live_;
};

template <class T>
class Ref : public RefBase {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : RefBase(p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : RefBase(static_cast<T*>(o.get())) {}

    T* get() const { return static_cast<T*>(object()); }
    T* operator->() const {
        T* p = get();
        assert(p && "dereferencing a Ref whose target is none");
        return p;
    }
    T& operator*() const { return *operator->(); }
    operator T*() const { return get(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
};

}  // namespace platform
