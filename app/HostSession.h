#pragma once
// A whole session written as one function, a coroutine whose every frame ends in
// `co_await HostSession::NextFrame{}` and which `co_return`s the exit status. Its locals (window,
// engine, counters) live in the coroutine's frame, so the session needs no stack of its own between
// frames: the desktop runs the frames in a plain loop, the browser one per animation frame (HostLoop).

#include <coroutine>
#include <exception>
#include <utility>

namespace floe {

class HostSession {
  public:
    struct promise_type {
        int exitCode = 0;
        std::exception_ptr exception;
        HostSession get_return_object() {
            return HostSession(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // Runs up to its first frame's end at once, as a plain function would.
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_value(int code) { exitCode = code; }
        void unhandled_exception() { exception = std::current_exception(); }
    };
    // The end of one frame: the session goes on when the loop calls the next.
    struct NextFrame {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };

    HostSession(HostSession&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    HostSession& operator=(HostSession&&) = delete;
    HostSession(const HostSession&) = delete;
    ~HostSession() {
        if (_handle) _handle.destroy();
    }

    bool done() const { return !_handle || _handle.done(); }
    // Runs the next frame. An exception the session let out comes out here.
    void Resume() {
        if (done()) return;
        _handle.resume();
        if (_handle.done() && _handle.promise().exception)
            std::rethrow_exception(_handle.promise().exception);
    }
    int exitCode() const { return _handle ? _handle.promise().exitCode : 0; }

  private:
    explicit HostSession(std::coroutine_handle<promise_type> handle) : _handle(handle) {}
    std::coroutine_handle<promise_type> _handle;
};

}  // namespace floe
