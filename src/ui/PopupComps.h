#pragma once

// Popups: canvases stacked in order of opening, the top one active, the ones under it inactive.

#include <string>

#include "ecs_bridge/SerializedComponent.h"
#include "engine/Ref.h"
#include "engine/animation/AnimatorComponent.h"
#include "engine/widgets/WidgetComponents.h"
#include "ui/ButtonMono.h"

namespace kel {

// One popup. Writing the component (binding or AddComponent) gives it the next stack index and a sorting
// order above the popups already open; removing it with its entity gives the index back. Indices are never
// renumbered, so popups are meant to close in the reverse order of opening.
struct PopupComp {
    engine::Ref<engine::CanvasComponent> canvas;
    // Off while the popup is covered or closing, so it takes no input.
    engine::Ref<engine::GraphicRaycasterComponent> graphicRaycaster;
    // Its click closes the popup; none: game code destroys the entity.
    engine::Ref<ButtonMono> closeButton;
    int popupIdx = 0;

    // Popups alive.
    static inline int popupCounter = 0;
    static inline int popupStartingSortingOrder = 10;

    // Zeroes the counter and installs Assign and Reset as the storage's hooks. Runs once after the first
    // scene has loaded (InitAfterNextSceneLoad); callable directly.
    static void Init();
    static void InitAfterNextSceneLoad();
    static void Assign(PopupComp& comp, const PopupComp& value);
    static void Reset(PopupComp& comp);

    // Whether it is the top of the stack.
    bool IsOnTop() const { return popupCounter == popupIdx + 1; }
};

// The popup's reveal and hide animations: states of its animator. An empty hideAnimation closes the popup
// without one.
struct PopupAnimationComp {
    engine::Ref<engine::AnimatorComponent> animator;
    std::string revealAnimation;
    std::string hideAnimation;
};

class PopupSerialized : public SerializedComponent<PopupComp> {};

// Starts the reveal as the popup is bound, then copies the fields.
class PopupAnimationSerialized : public SerializedComponent<PopupAnimationComp> {
public:
    PopupAnimationComp GetComponent() override;
};

}  // namespace kel
