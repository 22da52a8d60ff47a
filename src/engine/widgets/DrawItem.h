#pragma once

#include <cstdint>

#include <glm/vec4.hpp>

#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"

namespace engine {

class Canvas;

// One thing to draw, in draw order. image or text points into the widget tree and is valid until the tree
// changes.
struct DrawItem {
    std::uint64_t node = 0;
    const Canvas* canvas = nullptr;
    Rect screenRect;  // pixels, origin bottom-left
    bool clipped = false;
    Rect clipRect;          // pixels; only when clipped
    glm::vec4 color{1.0f};  // graphic colour times the button tint
    const Image* image = nullptr;
    const Text* text = nullptr;
    float scaleFactor = 1.0f;  // pixels per canvas unit (text sizes are in canvas units)
};

}  // namespace engine
