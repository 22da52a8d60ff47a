#pragma once

// StepSequence: a resumable step sequence written as a C++20 coroutine.

#include <coroutine>
#include <cstddef>
#include <exception>
#include <utility>

namespace kel {

// A resumable step sequence written as a C++20 coroutine. Each step runs the body up to its next
// co_yield:
//   co_yield nullptr;              wait for the next step (the next frame when a Routine drives it)
//   co_yield Routine::Wait(0.5f);  run a nested sequence to its end before going on
// The body does not run when the sequence is created: it starts at the first MoveNext().
//
// Parameters are copied into the coroutine frame, which outlives the call that created it. Take
// parameters by value and never capture references or pointers to locals of the caller; a lambda
// coroutine with captures dangles once the lambda object is gone, so write sequences as functions.
// Destroying a sequence destroys the nested sequence it is running, to any depth.
class StepSequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    StepSequence() noexcept = default;
    StepSequence(StepSequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    StepSequence& operator=(StepSequence&& other) noexcept;
    StepSequence(const StepSequence&) = delete;
    StepSequence& operator=(const StepSequence&) = delete;
    ~StepSequence();

    // Runs one step; answers whether a step was taken (false once the body has returned, and for an
    // empty sequence). An exception thrown by the body ends the sequence and leaves through here.
    bool MoveNext();

    // The nested sequence yielded by the last step, or nullptr when it yielded nothing.
    StepSequence* Current() noexcept;

    bool Done() const noexcept { return !handle_ || handle_.done(); }
    bool Empty() const noexcept { return !handle_; }

private:
    explicit StepSequence(Handle handle) noexcept : handle_(handle) {}

    Handle handle_;
};

struct StepSequence::promise_type {
    StepSequence nested;
    std::exception_ptr error;

    StepSequence get_return_object() noexcept { return StepSequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(std::nullptr_t) noexcept { return {}; }
    std::suspend_always yield_value(StepSequence sequence) noexcept {
        nested = std::move(sequence);
        return {};
    }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
};

inline StepSequence& StepSequence::operator=(StepSequence&& other) noexcept {
    if (this != &other) {
        Handle old = std::exchange(handle_, std::exchange(other.handle_, {}));
        if (old) old.destroy();
    }
    return *this;
}

inline StepSequence::~StepSequence() {
    if (handle_) handle_.destroy();
}

inline StepSequence* StepSequence::Current() noexcept {
    if (!handle_) return nullptr;
    StepSequence& nested = handle_.promise().nested;
    return nested.Empty() ? nullptr : &nested;
}

inline bool StepSequence::MoveNext() {
    if (Done()) return false;
    promise_type& promise = handle_.promise();
    // The nested sequence of the last step is finished once its parent moves on; free its frame now.
    promise.nested = StepSequence();
    handle_.resume();
    if (promise.error) std::rethrow_exception(std::exchange(promise.error, nullptr));
    return !handle_.done();
}

}  // namespace kel
