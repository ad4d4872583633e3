#pragma once
// Timed routines: a component runs a sequence of steps that wait game-time seconds or one
// frame in between, written as a C++20 coroutine:
//
//     eng::Routine Spawner::spawnLater(float delay) {
//         co_await eng::WaitSeconds{delay};
//         ...
//     }
//     startRoutine(spawnLater(3));
//
// Starting a routine runs its first segment at once, up to its first wait. Game-time waits
// freeze while the time scale is 0; a one-frame wait does not. A routine ends when it
// returns, or when its component is destroyed (which its scene's unloading does).
#include <coroutine>
#include <cstdint>
#include <exception>

namespace eng {

class Component;
class Engine;

class Routine {
public:
    struct promise_type {
        Engine* engine = nullptr;
        enum class Wait { None, Seconds, Frame } wait = Wait::None;
        double dueGameTime = 0;
        uint64_t waitFrame = 0;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool done() const { return !h_ || h_.done(); }
    Handle handle() const { return h_; }
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }

private:
    Handle h_;
};

// Waits the given number of seconds of game time.
struct WaitSeconds {
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits until the next frame, whatever the time scale.
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace eng
