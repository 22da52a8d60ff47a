#pragma once

// Puts a widget's pivot on a screen point. The placement goes through the widget's anchored position,
// measured in its parent's last layout, so it holds even for a widget that joined its canvas this frame (a
// moved transform only counts once the widget has been laid out).

#include <glm/vec2.hpp>

#include "engine/widgets/WidgetComponents.h"

namespace kel {

inline void PlaceRectAtScreen(engine::RectTransform& rect, const glm::vec2& screenPoint) {
    const auto* parent = dynamic_cast<const engine::RectTransform*>(rect.GetParent());
    const engine::UIRect local = parent != nullptr ? parent->GetRect() : engine::UIRect{};
    const engine::UIRect screen = parent != nullptr ? parent->ScreenRect() : engine::UIRect{};
    if (parent == nullptr || parent->NodeId() == 0 || local.width <= 0.0f || screen.width <= 0.0f) {
        rect.SetPosition(glm::vec3(screenPoint, 0.0f));
        return;
    }
    const float scale = screen.width / local.width;
    const glm::vec2 inParent = (screenPoint - screen.Min()) / scale + local.Min();
    const glm::vec2 anchor = rect.anchorMin + (rect.anchorMax - rect.anchorMin) * rect.pivot;
    rect.anchoredPosition = inParent - (local.Min() + anchor * local.Size());
}

}  // namespace kel
