/*
 * Turns button click events into a flag that holds until LateUpdate. Listeners are added in Awake
 * and taken off in OnDestroy by the token stored beside each button's handle.
 */
#include "ui/ButtonMono.h"

namespace kel {

void ButtonMono::Awake() {
    // The callback holds a handle: a button may outlive this component.
    engine::Ref<ButtonMono> self(*this);
    for (const auto& ref : buttons)
        if (engine::ButtonComponent* button = ref.Get())
            hooks_.emplace_back(ref, button->onClick.AddListener([self] {
                if (ButtonMono* mono = self.Get()) mono->OnButtonDown();
            }));
}

void ButtonMono::LateUpdate() {
    clicked = false;
}

void ButtonMono::OnDestroy() {
    for (auto& [ref, token] : hooks_)
        if (engine::ButtonComponent* button = ref.Get()) button->onClick.RemoveListener(token);
    hooks_.clear();
}

void ButtonMono::SetInputActive(bool active) {
    for (const auto& ref : buttons)
        if (engine::ButtonComponent* button = ref.Get()) button->SetEnabled(active);
    // A click already taken this frame is dropped too, so it is not read after input went off.
    if (!active) clicked = false;
}

}  // namespace kel
