#pragma once
// Timed routines: C++20 coroutines owned by a script.
//
//     Routine Blink() { while (true) { toggle(); co_await waitSeconds(0.5f); } }
//     startRoutine(Blink());
//
// A Routine is move-only and owns its coroutine frame; destroying it (its script's object is
// destroyed, the scene is replaced, or stopAllRoutines) ends the routine wherever it waits.
// Creating one runs its first step at once, up to its first co_await. Coroutines take their
// state as by-value parameters or members, never through a capturing lambda.

#include "platform/core/Coroutine.h"
#include <exception>
#include <string>
#include <utility>

namespace engine {

struct Time;

class [[nodiscard]] Routine {
public:
    // What a suspended routine waits for; armed against the frame clock when it suspends.
    struct Wait {
        enum class Kind { None, NextFrame, Seconds } kind = Kind::None;
        float seconds = 0.0f;
        bool armed = false;
        double wakeTime = 0.0;
        long minFrame = 0;
    };

    struct promise_type {
        Wait wait;
        std::exception_ptr error;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    bool done() const { return !handle_ || handle_.done(); }
    // Fixes the wake-up of a fresh wait against the current frame. Called by the owner after
    // every step.
    void arm(const Time& time);
    // Whether the wait is over at this frame.
    bool ready(const Time& time) const;
    // Runs the next step; returns the exception the step threw, if any (the routine is then done).
    std::exception_ptr resume();
    // The exception the routine's first step threw.
    std::exception_ptr takeError();

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    void destroy() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    std::coroutine_handle<promise_type> handle_;
};

namespace detail {
struct WaitAwaiter {
    Routine::Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
        h.promise().wait = wait;
    }
    void await_resume() const noexcept {}
};
} // namespace detail

// Resumes on the next frame, in that frame's routine phase. Runs even at time scale 0.
inline detail::WaitAwaiter nextFrame() {
    return {{Routine::Wait::Kind::NextFrame}};
}

// Resumes in the routine phase of the first later frame whose scaled game time has moved on by
// `seconds`. At time scale 0 the wait never ends. Zero or negative seconds wait one frame.
inline detail::WaitAwaiter waitSeconds(float seconds) {
    return {{Routine::Wait::Kind::Seconds, seconds}};
}

} // namespace engine
