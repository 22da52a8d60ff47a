/*
 * Advances elapsed time towards a duration, either stopping there or wrapping round, and gives the
 * result as text or as a fraction.
 */
#include "core/Timer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kel {

namespace {

void AppendFloat(std::string& out, float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec == std::errc()) out.append(buffer, end);
}

}  // namespace

bool Timer::Update(float deltaTime) {
    if (timer >= duration) return true;
    timer = std::min(timer + deltaTime, duration);
    return false;
}

bool Timer::UpdateLooped(float deltaTime) {
    timer += deltaTime;
    if (timer < duration) return false;
    if (duration <= 0.0f) {
        // A zero period completes every call; wrapping would divide by zero and leave NaN behind.
        timer = 0.0f;
        return true;
    }
    // Removes all whole periods at once: with duration 2 and timer 5 it subtracts 4 and leaves 1,
    // and the call still answers true only once.
    timer -= duration * std::floor(timer / duration);
    // Float rounding can leave the remainder slightly outside the period.
    timer = std::clamp(timer, 0.0f, duration);
    return true;
}

std::string Timer::ToString() const {
    std::string text;
    AppendFloat(text, timer);
    text += '/';
    AppendFloat(text, duration);
    return text;
}

float Timer::NormalizedTime() const {
    // A zero duration counts as complete, which avoids dividing 0 by 0.
    if (duration == 0.0f) return 1.0f;
    return std::min(timer / duration, 1.0f);
}

}  // namespace kel
