#pragma once

// The widget components of scene objects: rect transforms, canvases, images, texts, buttons, scroll rects,
// layouts.

#include <cstdint>
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/CanvasScaler.h"
#include "engine/widgets/EventList.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/UIImage.h"

namespace engine {

class UINode;

// The transform of a widget object: its placement in the parent widget. After each widget pass it also holds
// the laid-out rectangle, and its local position puts the pivot where the layout put it (for an overlay
// canvas the world position is then the pivot in screen pixels).
class RectTransform : public Transform {
public:
    RectTransform();
    ~RectTransform() override;

    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};

    // Of the last widget pass: the rectangle in local units relative to the pivot, and on the screen.
    UIRect GetRect() const { return localRect_; }
    UIRect ScreenRect() const { return screenRect_; }
    std::uint64_t NodeId() const { return node_; }  // 0 while not under a canvas

private:
    friend class WidgetSubsystem;
    std::uint64_t node_ = 0;
    std::uint64_t seenPass_ = 0;
    bool written_ = false;
    glm::vec3 writtenLocal_{0.0f};  // the local position the last pass set; a change since moves the widget
    UIRect localRect_;
    UIRect screenRect_;
};

// The root of a widget tree: an object with a RectTransform and this component.
class CanvasComponent : public Component {
public:
    CanvasComponent();
    ~CanvasComponent() override;

    Canvas::RenderMode renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    float planeDistance = 100.0f;
    bool inputActive = true;  // the canvas's raycaster
    // Set by whoever owns the camera, for a camera-space canvas.
    std::optional<CanvasCamera> worldCamera;

    void SetInputActive(bool active) { inputActive = active; }
    Canvas* GetCanvas() const;  // the live canvas, after the first widget pass

private:
    friend class WidgetSubsystem;
    Canvas* canvas_ = nullptr;
};

// The raycaster of the canvas on the same object: while it is disabled the canvas takes no pointer input. A
// canvas without one takes input as its inputActive says.
class GraphicRaycasterComponent : public Component {};

// Clips the widgets below its object (and their hits) to its rectangle.
class RectMask2DComponent : public Component {};

// Stacks the active rectangle children of its object from the top down, in sibling order, each at its own
// height; with childForceExpandWidth they span the width inside the padding, and with fitContentHeight the
// object's own height becomes what the stack needs (the usual content of a vertical scroll view). The
// object's anchors should then coincide vertically (a fixed height).
class VerticalLayoutGroupComponent : public Component {
public:
    float spacing = 0.0f;
    glm::vec4 padding{0.0f};  // left, right, top, bottom
    bool childForceExpandWidth = true;
    bool fitContentHeight = true;
};

// The same from the left to the right: children keep their widths, span the height with
// childForceExpandHeight, and fitContentWidth makes the object as wide as the row (the content of a pager).
class HorizontalLayoutGroupComponent : public Component {
public:
    float spacing = 0.0f;
    glm::vec4 padding{0.0f};  // left, right, top, bottom
    bool childForceExpandHeight = true;
    bool fitContentWidth = true;
};

// The scaler of the canvas on the same object.
class CanvasScalerComponent : public Component, public CanvasScaler {};

class ImageComponent : public Component, public UIImage {};

class TextComponent : public Component, public Text {
public:
    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
};

class ButtonComponent : public Component {
public:
    ButtonComponent();
    ~ButtonComponent() override;
    bool interactable = true;
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    EventList<> onClick;  // not copied by clones: listeners are added in code
    Button::State CurrentState() const;
    // Clicks this button as a pointer would (tests, tutorials).
    void Click();

private:
    friend class WidgetSubsystem;
    std::uint64_t node_ = 0;
};

class ScrollRectComponent : public Component {
public:
    ScrollRectComponent();
    ~ScrollRectComponent() override;
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // none: this object's own rectangle
    bool horizontal = true;
    bool vertical = true;
    ScrollRect::MovementType movementType = ScrollRect::MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;

    EventList<glm::vec2> onValueChanged;
    EventList<> onBeginDrag;
    EventList<> onEndDrag;

    // Live state; valid after the first widget pass.
    bool IsDragging() const;
    glm::vec2 GetVelocity() const;
    void SetVelocity(glm::vec2 v);
    glm::vec2 GetNormalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 value);
    float GetHorizontalNormalizedPosition() const { return GetNormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value);
    float GetVerticalNormalizedPosition() const { return GetNormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value);

private:
    friend class WidgetSubsystem;
    ScrollRect* Live() const;
    std::uint64_t node_ = 0;
};

// Registers RectTransform, Canvas, CanvasScaler, GraphicRaycaster, RectMask2D, VerticalLayoutGroup, Image,
// Text, Button and ScrollRect with their field tables.
void RegisterWidgetComponents();

}  // namespace engine
