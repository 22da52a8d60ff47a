#pragma once

namespace kel {

// Where the framework reads the game-time step of the current frame (waits, tweens, finger durations).
// The platform layer installs its frame clock as the source; without one, a value set by hand is used,
// which is what tests drive.
class GameTime {
public:
    using Source = float (*)();

    static float DeltaTime();

    // nullptr goes back to the value set by hand.
    static void SetSource(Source source);
    static Source GetSource();

    static void SetManualDeltaTime(float seconds);

private:
    static inline Source source_ = nullptr;
    static inline float manualDeltaTime_ = 0.0f;
};

}  // namespace kel
