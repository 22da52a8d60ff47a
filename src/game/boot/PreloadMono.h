#pragma once

// PreloadMono: the boot scene's start, which opens the level the player has reached.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "core/Routine.h"
#include "core/StepSequence.h"
#include "engine/Component.h"

namespace engine {
class Renderer;
}  // namespace engine

namespace game {

// The boot scene's start: fixes the frame rate, applies the graphics-device rule, starts the services, and
// half a second later opens the level the player has reached.
class PreloadMono : public engine::Component {
public:
    static constexpr int kTargetFrameRate = 60;
    static constexpr float kStartDelaySeconds = 0.5f;

    // A level to open instead of the stored one (the command line's --level).
    static inline std::optional<int32_t> startLevelOverride;
    // Sets the render pipeline's multisample count; called with 1 (no multisampling) on the devices the
    // graphics-device rule names. Unset: the rule only logs.
    static inline std::function<void(int samples)> setAntiAliasing;
    // Points the rule at the renderer that draws the game; nullptr unsets it.
    static void UseRenderer(engine::Renderer* renderer);

    // Whether a graphics device of this name runs without multisampling ("PowerVR", any case).
    static bool NeedsAntiAliasingOff(std::string_view graphicsDeviceName);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    static kel::StepSequence OpenLevelLater();

    kel::Routine routine_;
    int64_t startFrame_ = -1;
};

}  // namespace game
