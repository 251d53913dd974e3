#pragma once
// Routines: coroutines that the frame loop resumes at fixed points of a frame.
//
//   Routine Blink() {
//       co_await Wait::Seconds(0.5f);
//       co_await Wait::NextFrame();
//   }
//   component.StartCoroutine(Blink());
//
// g++ 12 destroys temporaries of a co_await expression twice when they have
// non-trivial destructors, so a lambda that captures by value must not be
// written inside the co_await: name the awaiter first.
//   auto wait = Wait::Until([state] { return state->done; });
//   co_await wait;
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "platform/Coroutine.h"

namespace slidecoop::platform {

enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, Until };

// What the scene knows about a started routine; shared with RoutineHandle.
struct RoutineState {
    WaitKind wait = WaitKind::None;
    double wakeTime = 0;
    long long yieldedFrame = -1;
    std::function<bool()> condition;
    bool done = false;
    bool stopped = false;
};

class Routine {
public:
    struct promise_type {
        std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();
        // Set by the scene before the first resume so the waits can read the clock.
        const double* clock = nullptr;
        const long long* frame = nullptr;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(m_handle); }
    Handle Release() { return std::exchange(m_handle, {}); }

private:
    void Reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

namespace Wait {

// Suspends the routine and records what it waits for.
struct Awaiter {
    WaitKind kind;
    float seconds = 0;
    std::function<bool()> condition;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        auto& p = h.promise();
        auto& s = *p.state;
        s.wait = kind;
        s.yieldedFrame = p.frame ? *p.frame : 0;
        s.wakeTime = (p.clock ? *p.clock : 0) + seconds;
        s.condition = std::move(condition);
    }
    void await_resume() const noexcept {}
};

inline Awaiter NextFrame() { return {WaitKind::NextFrame, 0, {}}; }
inline Awaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
inline Awaiter Seconds(float s) { return {WaitKind::Seconds, s, {}}; }
inline Awaiter Until(std::function<bool()> condition) { return {WaitKind::Until, 0, std::move(condition)}; }
// Waits for another routine (started elsewhere) to end.
inline Awaiter For(std::shared_ptr<RoutineState> other) {
    return Until([other] { return !other || other->done; });
}

}  // namespace Wait
}  // namespace slidecoop::platform
