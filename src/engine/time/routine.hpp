#pragma once
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/time/clock.hpp"
#include "engine/time/coroutine.hpp"

namespace engine {

/// What a suspended routine waits for: the next frame, or `steps` steps of a clock.
struct WaitRequest {
    enum class Kind { Frame, Clock } kind = Kind::Frame;
    ClockKind clock = ClockKind::Game;
    int64_t steps = 0;
};

/// A timed routine: a coroutine that suspends on the waits below. Creating one does not run
/// it; Component::StartRoutine runs it at once up to its first wait.
class Routine {
public:
    struct promise_type {
        WaitRequest wait;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    /// Hands the coroutine frame to the scheduler, which destroys it when it ends or stops.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// The one awaiter behind every wait: it records the request for the scheduler.
class WaitAwaiter {
public:
    explicit WaitAwaiter(WaitRequest request) : request_(request) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept { handle.promise().wait = request_; }
    void await_resume() const noexcept {}

private:
    WaitRequest request_;
};

// Every clock wait lasts the whole number of steps nearest to its seconds, and at least until
// the next frame.

/// Resumes after `seconds` of game time: frozen while the global time scale is 0.
[[nodiscard]] inline WaitAwaiter WaitGameSeconds(double seconds) {
    return WaitAwaiter({WaitRequest::Kind::Clock, ClockKind::Game, StepsNearest(seconds)});
}
/// Resumes after `seconds` of real time: the time scale does not touch it, a suspended scene
/// holds it.
[[nodiscard]] inline WaitAwaiter WaitRealSeconds(double seconds) {
    return WaitAwaiter({WaitRequest::Kind::Clock, ClockKind::Real, StepsNearest(seconds)});
}
/// Resumes after `seconds` of wall time, which passes also while the scene is suspended: for
/// what shows over a suspended scene (an advertisement).
[[nodiscard]] inline WaitAwaiter WaitWallSeconds(double seconds) {
    return WaitAwaiter({WaitRequest::Kind::Clock, ClockKind::Wall, StepsNearest(seconds)});
}
/// Resumes on the next frame, whatever the time scale.
[[nodiscard]] inline WaitAwaiter NextFrame() {
    return WaitAwaiter({});
}

}  // namespace engine
