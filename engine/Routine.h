#pragma once
// Step-wise routines on C++20 coroutines, started on a component.
//
//   Engine::Routine Blink(Engine::Ref<Lamp> self) {
//       co_await Engine::WaitForSeconds(0.5f);
//       ...
//   }
//   StartCoroutine(Blink(this));
//
// Rules that keep GCC 12 happy: no lambda coroutines with captures, no
// reference parameters (pass by value or by Ref), and build any lambda outside
// the co_await expression that uses it.
#include <coroutine>
#include <functional>
#include <memory>

namespace Engine {

class Component;
struct AsyncOperation;

// Shared by a running routine and whoever waits for it.
struct RoutineState {
    bool done = false;     // finished or stopped
    bool stopped = false;  // stopped before finishing
};

class Routine {
public:
    enum class WaitKind { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds, Condition, Routine };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;                 // game or real time to resume at
        std::function<bool()> condition;  // resume once true
        std::shared_ptr<RoutineState> awaited;
        std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle Release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }
    bool valid() const { return static_cast<bool>(h_); }

    // Awaiting a routine from inside another runs it on the same owner at once
    // and resumes the caller once it has finished (or was stopped).
    struct ChildAwaiter {
        Handle child;
        std::shared_ptr<RoutineState> state;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { Handle h = Release(); return ChildAwaiter{h, h ? h.promise().state : nullptr}; }

private:
    Handle h_ = nullptr;
};

// A routine that runs; reads done once it has finished or was stopped.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::shared_ptr<RoutineState> s, long id) : state_(std::move(s)), id_(id) {}
    bool IsDone() const { return !state_ || state_->done; }
    bool WasStopped() const { return state_ && state_->stopped; }
    long id() const { return id_; }
    const std::shared_ptr<RoutineState>& state() const { return state_; }
    // Awaiting a routine started elsewhere: resumes once it is done.
    struct Awaiter {
        std::shared_ptr<RoutineState> state;
        bool await_ready() const noexcept { return !state || state->done; }
        void await_suspend(Routine::Handle h) const;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{state_}; }

private:
    std::shared_ptr<RoutineState> state_;
    long id_ = 0;
};

// --- what a routine can wait for ---

struct WaitForNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { h.promise().wait = Routine::WaitKind::NextFrame; }
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { h.promise().wait = Routine::WaitKind::EndOfFrame; }
    void await_resume() const noexcept {}
};

// Scaled game time.
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Real time, unaffected by the time scale.
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes in the first frame in which the condition holds (checked once a frame).
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return condition && condition(); }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = Routine::WaitKind::Condition;
        h.promise().condition = std::move(condition);
    }
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> condition;
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return !condition || !condition(); }
    void await_suspend(Routine::Handle h) {
        auto c = std::move(condition);
        h.promise().wait = Routine::WaitKind::Condition;
        h.promise().condition = [c]() { return !c(); };
    }
    void await_resume() const noexcept {}
};

// Awaiting an asynchronous operation (scene load, resource load, web request).
struct AsyncAwaiter {
    std::shared_ptr<AsyncOperation> op;
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
AsyncAwaiter operator co_await(std::shared_ptr<AsyncOperation> op);

}  // namespace Engine
