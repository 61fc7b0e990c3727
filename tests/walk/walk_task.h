#pragma once

// A small coroutine task for the walk: the walk is written as one straight sequence of steps,
// and every wait for the program (a window appearing, a dialog closing) suspends it until the
// walk's poll timer finds the condition true. Nothing in the walk ever blocks the program's
// event loops, so modal dialogs run their own loops undisturbed.

#include <QElapsedTimer>
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace walk {

class task {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        task get_return_object() { return task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct final_awaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto c = h.promise().continuation;
                return c ? c : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        final_awaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    explicit task(std::coroutine_handle<promise_type> h) : h_(h) {}
    task(task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    task& operator=(task&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    task(const task&) = delete;
    ~task() {
        if (h_) h_.destroy();
    }

    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> c) noexcept {
        h_.promise().continuation = c;
        return h_;
    }
    void await_resume() {
        if (h_.promise().error) std::rethrow_exception(h_.promise().error);
    }

    // Runs a top-level task up to its first wait.
    void start() { h_.resume(); }
    bool done() const { return !h_ || h_.done(); }
    std::exception_ptr error() const { return h_ ? h_.promise().error : nullptr; }

private:
    std::coroutine_handle<promise_type> h_;
};

// The one pending wait of the walk; the poll timer resumes it.
struct pending_wait {
    std::function<bool()> condition;
    qint64 deadline_ms = 0;
    std::coroutine_handle<> handle;
    bool timed_out = false;
};

pending_wait*& current_wait();
qint64 walk_clock_ms();

// co_await until(condition, ms): true when the condition held, false when the time ran out.
struct until {
    std::function<bool()> condition;
    int ms;
    pending_wait wait;

    until(std::function<bool()> c, int timeout_ms) : condition(std::move(c)), ms(timeout_ms) {}
    bool await_ready() { return condition(); }
    void await_suspend(std::coroutine_handle<> h) {
        wait.condition = condition;
        wait.deadline_ms = walk_clock_ms() + ms;
        wait.handle = h;
        wait.timed_out = false;
        current_wait() = &wait;
    }
    bool await_resume() const { return !wait.timed_out; }
};

}  // namespace walk

// GCC 12 destroys a lambda captured in a temporary of a co_await expression twice; every awaited
// object is therefore named first and awaited as a variable.
#define WALK_CAT2(a, b) a##b
#define WALK_CAT(a, b) WALK_CAT2(a, b)
#define WALK_AWAIT(...)                                  \
    auto WALK_CAT(awaited_, __LINE__) = (__VA_ARGS__); \
    co_await WALK_CAT(awaited_, __LINE__)
#define WALK_AWAIT_OK(ok, ...)                           \
    auto WALK_CAT(awaited_, __LINE__) = (__VA_ARGS__); \
    const bool ok = co_await WALK_CAT(awaited_, __LINE__)
