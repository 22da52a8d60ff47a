/*
 * Turns a screen size into pixels per canvas unit, falling back to 1 for settings or sizes that
 * are not positive.
 */
#include "engine/widgets/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ScaleFactor(float screenWidth, float screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenWidth <= 0.0f ||
        screenHeight <= 0.0f)
        return 1.0f;
    const float a = screenWidth / referenceResolution.x;
    const float b = screenHeight / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            // Averaging logarithms lets opposite ratios cancel: a = 2, b = 0.5 and m = 0.5 give
            // 2^0 = 1, where a plain average would give 1.25.
            return std::exp2((1.0f - m) * std::log2(a) + m * std::log2(b));
        }
        case ScreenMatchMode::Expand:
            return std::min(a, b);
        case ScreenMatchMode::Shrink:
            return std::max(a, b);
    }
    return 1.0f;
}

}  // namespace engine
