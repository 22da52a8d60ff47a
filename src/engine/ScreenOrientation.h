#pragma once

// Screen orientation: the orientation the application asks the screen for.

namespace engine {

// The orientation the application asks the screen for. The desktop window is always upright, so here it is
// only recorded; code that restores the orientation after something turned it (a full-screen advert) sets it.
enum class ScreenOrientation {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5
};

class Screen {
public:
    static ScreenOrientation GetOrientation() noexcept { return orientation_; }
    static void SetOrientation(ScreenOrientation orientation) noexcept { orientation_ = orientation; }

private:
    static inline ScreenOrientation orientation_ = ScreenOrientation::Portrait;
};

}  // namespace engine
