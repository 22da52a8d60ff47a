#pragma once

// WidgetDrawItem: one widget thing to draw, in draw order.

#include <cstdint>

#include <glm/vec4.hpp>

#include "engine/widgets/RectPlacement.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/UIImage.h"

namespace engine {

class Canvas;

// One thing to draw, in draw order. image or text points into the widget tree and is valid until the tree
// changes.
struct WidgetDrawItem {
    std::uint64_t node = 0;
    const Canvas* canvas = nullptr;
    UIRect screenRect;  // pixels, origin bottom-left
    bool clipped = false;
    UIRect clipRect;        // pixels; only when clipped
    glm::vec4 color{1.0f};  // graphic colour times the button tint
    const UIImage* image = nullptr;
    const Text* text = nullptr;
    float scaleFactor = 1.0f;  // pixels per local unit of the node (text sizes are in those units)
};

}  // namespace engine
