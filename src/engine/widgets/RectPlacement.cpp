/*
 * Resolves anchors, pivot and size into a rectangle in the parent's units, without applying
 * localScale, and intersects rectangles.
 */
#include "engine/widgets/RectPlacement.h"

#include <algorithm>

namespace engine {

UIRect UIRect::Intersect(const UIRect& o) const {
    const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const float x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
    return UIRect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void RectPlacement::StretchToParent() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    sizeDelta = {0.0f, 0.0f};
    anchoredPosition = {0.0f, 0.0f};
}

// With a parent 800 wide, anchors and pivot at 0.5, sizeDelta 100 and no offset, the pivot lands
// at 400 and x is 350.
UIRect RectPlacement::InParent(const glm::vec2& parentSize) const {
    const glm::vec2 aMin = parentSize * anchorMin;
    const glm::vec2 aMax = parentSize * anchorMax;
    const glm::vec2 size = (aMax - aMin) + sizeDelta;
    const glm::vec2 pivotPos = aMin + (aMax - aMin) * pivot + anchoredPosition;
    const glm::vec2 min = pivotPos - size * pivot;
    return UIRect{min.x, min.y, size.x, size.y};
}

}  // namespace engine
