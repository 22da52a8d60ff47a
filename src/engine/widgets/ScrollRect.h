#pragma once

// ScrollRect: a viewport with draggable content.

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/widgets/EventList.h"

namespace engine {

class UINode;
class WidgetSystem;

// A viewport with draggable content. The normalised position is 0 when the content's left (bottom) edge meets
// the viewport's, 1 when its right (top) edge does.
class ScrollRect {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    std::uint64_t content = 0;   // node id of the content (a child of the viewport)
    std::uint64_t viewport = 0;  // node id of the viewport; 0: the scroll rect's own node
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the velocity left after one second

    EventList<glm::vec2> onValueChanged;
    EventList<> onBeginDrag;
    EventList<> onEndDrag;

    glm::vec2 velocity{0.0f};  // canvas units per second
    bool IsDragging() const { return dragging_; }

    // From the last layout.
    glm::vec2 NormalizedPosition() const;
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetNormalizedPosition(glm::vec2 value);
    void SetHorizontalNormalizedPosition(float value);
    void SetVerticalNormalizedPosition(float value);
    void StopMovement() { velocity = {0.0f, 0.0f}; }

private:
    friend class EventSystem;
    friend class WidgetSystem;
    friend class UINode;
    struct Bounds {
        glm::vec2 viewMin, viewMax, contentMin, contentMax;
        glm::vec2 scale;  // canvas units per content-parent unit
        bool valid = false;
    };
    Bounds ComputeBounds() const;
    glm::vec2 NormalizedFrom(const Bounds& b) const;
    glm::vec2 OutOfBounds(const Bounds& b, glm::vec2 contentDelta) const;  // canvas units to move back in
    void MoveContentBy(glm::vec2 canvasDelta);
    void BeginDrag(glm::vec2 canvasPoint);
    void Drag(glm::vec2 canvasPoint);
    void EndDrag();
    void LateUpdate(float dt);  // inertia and springing back
    void Refresh();             // recomputes the normalised position and reports a change

    UINode* node_ = nullptr;
    WidgetSystem* system_ = nullptr;
    bool dragging_ = false;
    glm::vec2 dragStartPointer_{0.0f};
    glm::vec2 dragStartContent_{0.0f};  // content anchoredPosition at the start
    glm::vec2 prevContent_{0.0f};
    glm::vec2 normalized_{0.0f};
    bool hasNormalized_ = false;
};

}  // namespace engine
