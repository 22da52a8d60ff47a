#pragma once

// Timer: a count-up timer advanced by its owner.

#include <string>

namespace kel {

// Count-up timer advanced by its owner; a plain value, embedded in components and systems.
struct Timer {
    float duration = 0.0f;  // seconds
    float timer = 0.0f;     // seconds elapsed

    Timer() = default;
    explicit Timer(float duration) : duration(duration) {}

    // Counts up to the duration and stays there. The call that reaches the duration still answers
    // false; every later call answers true. Read Done() to react in the same frame.
    bool Update(float deltaTime);

    // Wraps around the duration; answers true in the very call that completes a period.
    bool UpdateLooped(float deltaTime);

    void Restart() { timer = 0.0f; }

    // "elapsed/duration", each in the shortest text that reads back as the same float.
    std::string ToString() const;

    bool Done() const { return timer >= duration; }
    float TimePassed() const { return timer; }
    float NormalizedTime() const;
};

}  // namespace kel
