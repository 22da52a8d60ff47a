#include "ui/ButtonMono.h"

namespace kel {

void ButtonMono::Awake() {
    // The callback holds a handle: a button may outlive this component.
    engine::Ref<ButtonMono> self(*this);
    for (const auto& ref : buttons)
        if (ButtonWidget* button = ref.Get())
            hooks_.emplace_back(ref, button->AddClickListener([self] {
                if (ButtonMono* mono = self.Get()) mono->OnButtonDown();
            }));
}

void ButtonMono::LateUpdate() {
    clicked = false;
}

void ButtonMono::OnDestroy() {
    for (auto& [ref, token] : hooks_)
        if (ButtonWidget* button = ref.Get()) button->RemoveClickListener(token);
    hooks_.clear();
}

void ButtonMono::SetInputActive(bool active) {
    for (const auto& ref : buttons)
        if (ButtonWidget* button = ref.Get()) button->interactable = active;
    if (!active) clicked = false;
}

}  // namespace kel
