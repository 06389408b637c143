#pragma once
// Timed sequences: C++20 coroutines owned by a component and resumed by the world.
//
//   Sequence Door::OpenSlowly() {
//       ...
//       co_await WaitForSeconds{1.5f};   // game time
//       co_await NextFrame{};
//   }
//   StartCoroutine(OpenSlowly());
//
// A sequence runs synchronously up to its first wait when started. It stops for good when its
// object is deactivated or destroyed; disabling the component does not stop it.
#include <coroutine>
#include <exception>
#include <utility>

namespace platform {

class World;

class Sequence {
  public:
    struct promise_type {
        World* world = nullptr;
        double resumeAt = 0;  // game time at which the wait is over
        long waitFrame = 0;   // frame in which the wait began; never resumes in that frame

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { reset(); }

    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

  private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Wait for a number of seconds of game time (stretched or stopped by the time scale).
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Wait until the next frame's sequence pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace platform
