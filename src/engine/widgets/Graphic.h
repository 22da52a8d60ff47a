#pragma once

// Graphic: what a widget shows, the base of UIImage and Text.

#include <glm/vec4.hpp>

namespace engine {

// What a widget shows; the base of UIImage and Text.
struct Graphic {
    virtual ~Graphic() = default;
    glm::vec4 color{1.0f};
    bool raycastTarget = true;  // false: pointers pass through to what is below
};

}  // namespace engine
