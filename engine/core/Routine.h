#pragma once
// Timed routines: a component's member coroutine that waits between steps.
//
//   Routine Blink() {
//       co_await WaitForSeconds(0.5f);          // scaled time: frozen while paused
//       co_await WaitForSecondsRealtime(1.0f);  // real time: runs while paused
//       co_await NextFrame();
//       co_await WaitUntil([this] { return _ready; });
//       co_await OtherRoutine();                // runs it to its end first
//   }
//   StartRoutine(Blink());
//
// A started routine runs at once up to its first wait; afterwards it is resumed in the frame's routine
// phase, after Update, never in the frame in which it began waiting. Stopping a routine (or deactivating
// or destroying its object) destroys its frame; the code after its current wait never runs. A routine that
// stops itself from inside a step finishes that step first.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Component;
class RoutineScheduler;

enum class WaitKind : uint8_t { None, NextFrame, ScaledSeconds, RealSeconds, Condition, Child };

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double until = 0;      // ScaledSeconds / RealSeconds: the clock value to reach
    uint64_t childId = 0;  // Child: the routine being waited for
    bool invert = false;   // Condition: wait while the condition holds instead of until
    std::function<bool()> condition;
};

namespace detail {
// Routine frames come from here: frames of ended routines are kept by size and handed out again, so a
// routine that the game starts over and over (a counter, a blink, an animation loop) allocates nothing
// once the first of its kind has ended.
void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* frame, std::size_t size) noexcept;
}  // namespace detail

class Routine {
  public:
    struct promise_type {
        static void* operator new(std::size_t size) { return detail::AllocateRoutineFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            detail::FreeRoutineFrame(frame, size);
        }

        RoutineWait wait;
        std::exception_ptr error;
        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    bool valid() const { return static_cast<bool>(_handle); }
    Handle Release() { return std::exchange(_handle, {}); }

    // `co_await SomeRoutine();` inside another routine runs it as a child and waits for it to end.
    bool await_ready() const noexcept { return !_handle; }
    // Returns false (no suspension) when the child finished at once.
    bool await_suspend(std::coroutine_handle<promise_type> parent);
    void await_resume() const noexcept {}

  private:
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle{};
};

// Identifies a started routine; stays safe to use after the routine ended.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

detail::WaitAwaiter NextFrame();
detail::WaitAwaiter WaitForSeconds(float seconds);
detail::WaitAwaiter WaitForSecondsRealtime(float seconds);
detail::WaitAwaiter WaitUntil(std::function<bool()> condition);

}  // namespace engine
