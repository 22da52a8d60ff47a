/*
 * Turns clicks into selection state, group by group, in two passes: the first finds the clicked
 * button, the second compares the group's usable buttons with it. Only real changes of state are
 * written and marked, so untouched buttons trigger no state handlers.
 */
#include "ui/SelectionGroupSystem.h"

#include "ui/UIComps.h"

namespace kel {

namespace {
void SetState(const Entity& button, int state) {
    button.GetComponent<UIStateComp>().state = state;
    button.AddComponent(UIStateChangedComp{false});
}
// Dead entries and entities without a UI state may stay in a group's list; the second pass skips
// them.
bool IsButton(const Entity& e) {
    return e.IsAlive() && e.HasComponent<UIStateComp>();
}
}  // namespace

void SelectionGroupSystem::Update() {
    Q().For<SelectionGroupComp>([](Entity, SelectionGroupComp& group) {
        // Points into group.buttons, so the list must not change before the second pass is done.
        const Entity* clicked = nullptr;
        for (const Entity& button : group.buttons)
            if (button.IsAlive() && button.HasComponent<ClickedComp>()) {
                clicked = &button;
                break;
            }
        if (clicked == nullptr) return;
        for (const Entity& button : group.buttons) {
            if (!IsButton(button)) continue;
            const int state = button.GetComponent<UIStateComp>().state;
            if (button == *clicked) {
                if (state != UIStateComp::ACTIVE_STATE)
                    SetState(button, UIStateComp::ACTIVE_STATE);
                else if (!group.disableDeselection)
                    SetState(button, UIStateComp::INACTIVE_STATE);
            } else if (state != UIStateComp::INACTIVE_STATE) {
                // A button in a custom state (2 and up) is also brought back to 1 when another one
                // is clicked.
                SetState(button, UIStateComp::INACTIVE_STATE);
            }
        }
    });
}

}  // namespace kel
