#pragma once
// Timed sequences: C++20 coroutines that wait on the game clock.
//
//   Task Genral::Complete() {
//       deactivate(PAuseObj);
//       co_await Wait{3.0f};
//       ...
//   }
//
// The engine owns every running sequence and resumes it once per frame, after the frame updates.
// A missing reference inside a sequence ends it quietly, like any other call.
#include <coroutine>
#include <exception>
#include <utility>

#include "platform/core/TaskFrameAllocator.h"

namespace mc {

/// What a suspended sequence waits for.
struct WaitState {
    enum class Kind { None, Seconds, Frame };
    Kind kind = Kind::None;
    float seconds = 0.0f;  ///< asked by the awaitable; the scheduler keeps the time it ends at
};

/// A coroutine that the engine runs as a timed sequence. Move-only; owns its frame until started.
class Task {
public:
    struct promise_type {
        WaitState wait;
        bool failed = false;  ///< ended by an error other than a missing reference

        Task get_return_object() { return Task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
        static void* operator new(std::size_t size) { return allocateTaskFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { freeTaskFrame(frame, size); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { reset(); }

    /// Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle release() { return std::exchange(handle_, {}); }
    /// True when this task holds a coroutine.
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// The awaitables only note the wait in the promise, inline, so that a suspension costs two stores.

/// Awaitable: wait this many seconds of game clock (at least until the next frame).
struct Wait {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept {
        h.promise().wait = WaitState{WaitState::Kind::Seconds, seconds};
    }
    void await_resume() const noexcept {}
};

/// Awaitable: wait until the next frame, whatever the clock scale.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept {
        h.promise().wait = WaitState{WaitState::Kind::Frame, 0.0f};
    }
    void await_resume() const noexcept {}
};

}  // namespace mc
