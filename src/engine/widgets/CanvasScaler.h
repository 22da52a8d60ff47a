#pragma once

// CanvasScaler: how canvas units map to screen pixels.

#include <glm/vec2.hpp>

namespace engine {

// How canvas units map to screen pixels.
struct CanvasScaler {
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;  // ConstantPixelSize
    glm::vec2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;  // 0 follows the width, 1 the height, between blends logarithmically

    // Pixels per canvas unit on a screen of the given size.
    float ScaleFactor(float screenWidth, float screenHeight) const;
};

}  // namespace engine
