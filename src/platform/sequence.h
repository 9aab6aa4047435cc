#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
// libc++ 13 (the browser build's) keeps coroutines under std::experimental, where clang 14 still
// finds them; the game names them as the standard does.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <utility>

namespace sb {

/// A timed sequence: a coroutine that runs at once up to its first wait, then is resumed by the
/// scheduler. Write it as a member function returning Sequence and start it with
/// Behaviour::StartSequence; it dies with its object.
///
///     Sequence Respawn() { Place(); co_await WaitSeconds{3}; Show(); }
class Sequence {
  public:
    struct promise_type {
        /// What the sequence waits for at its current suspension.
        double waitSeconds = 0;
        bool waitFrame = false;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle handle) : handle_(handle) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Sequence() { Reset(); }

    /// Runs until the next wait or the end.
    void Resume() {
        if (handle_ && !handle_.done()) handle_.resume();
    }
    bool Done() const { return !handle_ || handle_.done(); }
    promise_type& Promise() const { return handle_.promise(); }

  private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// `co_await WaitSeconds{s}`: resumes in the first frame whose game time is at least s seconds
/// after the wait began (and never in the same frame).
struct WaitSeconds {
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const noexcept {
        handle.promise().waitSeconds = seconds;
        handle.promise().waitFrame = false;
    }
    void await_resume() const noexcept {}
};

/// `co_await NextFrame{}`: resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const noexcept {
        handle.promise().waitSeconds = 0;
        handle.promise().waitFrame = true;
    }
    void await_resume() const noexcept {}
};

}  // namespace sb
