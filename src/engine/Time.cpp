/*
 * Gives static access to the timing state held by the running engine. Each call looks the engine
 * up again through S(), so an engine must exist. The setters check their argument before storing
 * it, leaving the old value in place when they throw.
 */
#include "engine/Time.h"

#include <chrono>
#include <stdexcept>

#include "engine/Engine.h"

namespace engine {
namespace {
TimeState& S() {
    return Engine::Instance().GetTime();
}
}  // namespace

float Time::DeltaTime() {
    return S().deltaTime;
}
float Time::UnscaledDeltaTime() {
    return S().unscaledDeltaTime;
}
float Time::FixedDeltaTime() {
    return S().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds) {
    // Written as a negated test so that NaN, which fails every comparison, is rejected too.
    if (!(seconds > 0.0f))
        throw std::invalid_argument("Time::SetFixedDeltaTime: expected seconds greater than 0, got " +
                                    std::to_string(seconds));
    S().fixedDeltaTime = seconds;
}
double Time::GameTime() {
    return S().time;
}
double Time::UnscaledTime() {
    return S().unscaledTime;
}
double Time::FixedTime() {
    return S().fixedTime;
}
double Time::RealtimeSinceStartup() {
    const TimeState& s = S();
    if (s.deterministic) return s.deterministicRealtime;
    const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                         std::chrono::steady_clock::now().time_since_epoch())
                         .count();
    // Subtracts as integers before converting, which keeps nanosecond precision; a difference of
    // 1,500,000,000 gives 1.5 seconds.
    return static_cast<double>(now - s.startTicks) * 1e-9;
}
float Time::TimeScale() {
    return S().timeScale;
}
void Time::SetTimeScale(float scale) {
    // Zero is allowed here, unlike for the fixed step; NaN is rejected.
    if (!(scale >= 0.0f))
        throw std::invalid_argument("Time::SetTimeScale: expected a scale of 0 or more, got " +
                                    std::to_string(scale));
    S().timeScale = scale;
}
std::int64_t Time::FrameCount() {
    return S().frameCount;
}
int Time::FixedStepsThisFrame() {
    return S().fixedStepsThisFrame;
}
bool Time::InFixedStep() {
    return S().inFixedStep;
}

}  // namespace engine
