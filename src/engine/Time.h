#pragma once

// Time: frame timing, read through static accessors while an engine runs.

#include <cstdint>

namespace engine {

// Frame timing. Read through the static accessors while an Engine runs.
class Time {
public:
    static constexpr float kDefaultFixedDeltaTime = 0.02f;
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;  // frame times are clamped to this

    // Scaled time of this frame; inside FixedUpdate the fixed step.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);  // > 0, std::invalid_argument otherwise
    static double GameTime();                      // scaled seconds since start, at the start of this frame
    static double UnscaledTime();                  // unscaled seconds since start, at the start of this frame
    static double FixedTime();                     // scaled time of the current or last fixed step
    static double
    RealtimeSinceStartup();  // wall clock; in deterministic mode advances by the fixed frame time
    static float TimeScale();
    static void SetTimeScale(float scale);  // >= 0, std::invalid_argument otherwise
    static std::int64_t FrameCount();       // frames begun since start
    static int FixedStepsThisFrame();
    static bool InFixedStep();
};

// The state behind Time, owned by the Engine.
struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = Time::kDefaultFixedDeltaTime;
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    double fixedAccumulator = 0.0;
    float timeScale = 1.0f;
    std::int64_t frameCount = 0;
    int fixedStepsThisFrame = 0;
    bool inFixedStep = false;
    bool deterministic = false;
    float deterministicFrameTime = 1.0f / 60.0f;
    double deterministicRealtime = 0.0;
    std::int64_t startTicks = 0;  // steady clock at start-up
};

}  // namespace engine
