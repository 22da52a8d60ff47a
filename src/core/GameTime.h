#pragma once

// GameTime: where the framework reads the current frame's game-time step.

namespace kel {

// Where the framework reads the game-time step of the current frame (waits, tweens, finger durations):
// an installed source first, else the running engine's frame time, else a value set by hand (tests that
// run without an engine).
class GameTime {
public:
    using Source = float (*)();

    static float DeltaTime();

    // nullptr goes back to the engine's frame time.
    static void SetSource(Source source);
    static Source GetSource();

    static void SetManualDeltaTime(float seconds);

private:
    static inline Source source_ = nullptr;
    static inline float manualDeltaTime_ = 0.0f;
};

}  // namespace kel
