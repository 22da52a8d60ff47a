/*
 * Gives widget components their link to the live widget tree and registers their editable fields.
 * Constructors and destructors keep the instance lists that WidgetSubsystem walks on every sync,
 * and a destroyed RectTransform or canvas takes its widget with it while a subsystem is running.
 * Runtime state such as a button's state or a scroll velocity is not stored in the components:
 * accessors look the widget up by id through the running subsystem and return a default when there
 * is none. The ids are filled in by the subsystem's sync, so live values appear only after the
 * first pass.
 */
#include "engine/widgets/WidgetComponents.h"

#include <algorithm>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/InstanceList.h"
#include "engine/widgets/WidgetSubsystem.h"

namespace engine {

namespace {
// Components keep ids instead of pointers because a widget can be destroyed between two passes,
// for instance together with its parent. Id 0 means no widget yet. Callers must handle null, which
// also covers the time when no subsystem is running.
UINode* LiveNode(std::uint64_t id) {
    WidgetSubsystem* ws = WidgetSubsystem::TryInstance();
    return ws && id ? ws->Widgets().Find(id) : nullptr;
}
}  // namespace

RectTransform::RectTransform() {
    InstanceList<RectTransform>::Join(this);
}

RectTransform::~RectTransform() {
    InstanceList<RectTransform>::Leave(this);
    // A canvas root has no parent widget and is left alone here: it belongs to its canvas, which
    // ~CanvasComponent destroys.
    UINode* node = LiveNode(node_);
    if (node && node->Parent()) node->Parent()->DestroyChild(*node);
}

CanvasComponent::CanvasComponent() {
    InstanceList<CanvasComponent>::Join(this);
}

CanvasComponent::~CanvasComponent() {
    InstanceList<CanvasComponent>::Leave(this);
    WidgetSubsystem* ws = WidgetSubsystem::TryInstance();
    if (ws && canvas_) ws->Widgets().DestroyCanvas(*canvas_);
}

// Fetch this anew instead of keeping the pointer: the canvas is destroyed, and this returns null
// again, once a sync finds the object under another canvas.
Canvas* CanvasComponent::GetCanvas() const {
    return canvas_;
}

ButtonComponent::ButtonComponent() = default;
ButtonComponent::~ButtonComponent() = default;

Button::State ButtonComponent::CurrentState() const {
    UINode* node = LiveNode(node_);
    if (node && node->GetButton()) return node->GetButton()->CurrentState();
    // Without a live button only the interactable flag can decide, so the answer is Normal or
    // Disabled.
    return interactable ? Button::State::Normal : Button::State::Disabled;
}

void ButtonComponent::Click() {
    // Invokes the component's own list directly, so it needs no widget and works before the first
    // pass. Pointer clicks reach the same list through the listener that SyncParts adds to the
    // live button.
    if (IsActiveAndEnabled() && interactable) onClick.Invoke();
}

ScrollRectComponent::ScrollRectComponent() {
    InstanceList<ScrollRectComponent>::Join(this);
}
ScrollRectComponent::~ScrollRectComponent() {
    InstanceList<ScrollRectComponent>::Leave(this);
}

// Null also when the widget exists but this component is disabled, since SyncParts then removes
// the widget's scroll rect.
ScrollRect* ScrollRectComponent::Live() const {
    UINode* node = LiveNode(node_);
    return node ? node->GetScrollRect() : nullptr;
}

bool ScrollRectComponent::IsDragging() const {
    ScrollRect* s = Live();
    return s && s->IsDragging();
}

glm::vec2 ScrollRectComponent::GetVelocity() const {
    ScrollRect* s = Live();
    return s ? s->velocity : glm::vec2(0.0f);
}

void ScrollRectComponent::SetVelocity(glm::vec2 v) {
    // Without a live scroll rect the value is dropped, not kept for later.
    if (ScrollRect* s = Live()) s->velocity = v;
}

glm::vec2 ScrollRectComponent::GetNormalizedPosition() const {
    ScrollRect* s = Live();
    // The zero fallback looks the same as a real position of (0, 0).
    return s ? s->NormalizedPosition() : glm::vec2(0.0f);
}

void ScrollRectComponent::SetNormalizedPosition(glm::vec2 value) {
    if (ScrollRect* s = Live()) {
        s->SetNormalizedPosition(value);
        // The scroll moved the content widget only. Without this copy the next Sync would
        // overwrite that widget with the RectTransform's old anchoredPosition and undo the scroll.
        if (WidgetSubsystem* ws = WidgetSubsystem::TryInstance())
            ws->WriteBack();  // the content's transform follows now
    }
}

void ScrollRectComponent::SetHorizontalNormalizedPosition(float value) {
    // Both axes are written together, so the other one is read back first and passed on unchanged.
    SetNormalizedPosition({value, GetNormalizedPosition().y});
}

void ScrollRectComponent::SetVerticalNormalizedPosition(float value) {
    SetNormalizedPosition({GetNormalizedPosition().x, value});
}

// The strings are the names scene files use, so renaming one breaks files that contain it. State
// that exists only at run time, such as listeners, is left out.
void RegisterWidgetComponents() {
    RegisterComponent<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("anchoredPosition", &RectTransform::anchoredPosition);
    // worldCamera has no entry here, so a camera-space canvas needs it set from code.
    RegisterComponent<CanvasComponent>("Canvas")
        .Field("renderMode", &CanvasComponent::renderMode)
        .Field("sortingOrder", &CanvasComponent::sortingOrder)
        .Field("planeDistance", &CanvasComponent::planeDistance)
        .Field("inputActive", &CanvasComponent::inputActive);
    RegisterComponent<CanvasScalerComponent>("CanvasScaler")
        .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    // This and RectMask2D have no fields: the sync looks only at whether they are present and
    // enabled.
    RegisterComponent<GraphicRaycasterComponent>("GraphicRaycaster");
    RegisterComponent<RectMask2DComponent>("RectMask2D");
    RegisterComponent<VerticalLayoutGroupComponent>("VerticalLayoutGroup")
        .Field("spacing", &VerticalLayoutGroupComponent::spacing)
        .Field("padding", &VerticalLayoutGroupComponent::padding)
        .Field("childForceExpandWidth", &VerticalLayoutGroupComponent::childForceExpandWidth)
        .Field("fitContentHeight", &VerticalLayoutGroupComponent::fitContentHeight);
    RegisterComponent<HorizontalLayoutGroupComponent>("HorizontalLayoutGroup")
        .Field("spacing", &HorizontalLayoutGroupComponent::spacing)
        .Field("padding", &HorizontalLayoutGroupComponent::padding)
        .Field("childForceExpandHeight", &HorizontalLayoutGroupComponent::childForceExpandHeight)
        .Field("fitContentWidth", &HorizontalLayoutGroupComponent::fitContentWidth);
    // Most entries point at members of the Graphic and UIImage bases. fillAmount is a property
    // because it is read and set through functions.
    RegisterComponent<ImageComponent>("Image")
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Field("sprite", &UIImage::sprite)
        .Field("shape", &UIImage::shape)
        .Field("type", &UIImage::type)
        // "type" names the component in scene files, so files set the image type under this name.
        .Field("imageType", &UIImage::type)
        .Field("fillMethod", &UIImage::fillMethod)
        .Field("fillOrigin", &UIImage::fillOrigin)
        .Field("fillClockwise", &UIImage::fillClockwise)
        .Field("preserveAspect", &UIImage::preserveAspect)
        .Property<float>(
            "fillAmount", [](const ImageComponent& c) { return c.FillAmount(); },
            [](ImageComponent& c, const float& v) { c.SetFillAmount(v); });
    RegisterComponent<TextComponent>("Text")
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("font", &Text::font)
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget);
    RegisterComponent<ButtonComponent>("Button")
        .Field("interactable", &ButtonComponent::interactable)
        .Field("normalColor", &ButtonComponent::normalColor)
        .Field("pressedColor", &ButtonComponent::pressedColor)
        .Field("disabledColor", &ButtonComponent::disabledColor);
    RegisterComponent<ScrollRectComponent>("ScrollRect")
        .Field("content", &ScrollRectComponent::content)
        .Field("viewport", &ScrollRectComponent::viewport)
        .Field("horizontal", &ScrollRectComponent::horizontal)
        .Field("vertical", &ScrollRectComponent::vertical)
        .Field("movementType", &ScrollRectComponent::movementType)
        .Field("elasticity", &ScrollRectComponent::elasticity)
        .Field("inertia", &ScrollRectComponent::inertia)
        .Field("decelerationRate", &ScrollRectComponent::decelerationRate);
}

}  // namespace engine
