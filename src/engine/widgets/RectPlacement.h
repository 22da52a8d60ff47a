#pragma once

// Rectangle placement: axis-aligned rectangles and a widget's placement inside its parent.

#include <glm/vec2.hpp>

namespace engine {

// An axis-aligned rectangle: position of its lower-left corner and its size.
struct UIRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Size() const { return {width, height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    UIRect Intersect(const UIRect& o) const;
    bool operator==(const UIRect&) const = default;
};

// Placement of a widget in its parent's rectangle. The anchors are fractions of the parent's rectangle; when
// they coincide the widget has a fixed size (sizeDelta), when they differ it stretches with the parent and
// sizeDelta is what it adds. anchoredPosition moves the pivot from the anchors' reference point.
struct RectPlacement {
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 localScale{1.0f, 1.0f};

    // Stretch over the whole parent.
    void StretchToParent();
    // The widget's rectangle in the parent's local units, relative to the parent's lower-left corner.
    UIRect InParent(const glm::vec2& parentSize) const;
};

}  // namespace engine
