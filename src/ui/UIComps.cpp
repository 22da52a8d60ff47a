/*
 * Puts a selection group into its nothing-selected state, skipping dead buttons and those without
 * a UI state.
 */
#include "ui/UIComps.h"

#include "ecs/World.h"

namespace kel {

void SelectionGroupComp::Init() const {
    for (const Entity& button : buttons) {
        if (!button.IsAlive() || !button.HasComponent<UIStateComp>()) continue;
        button.GetComponent<UIStateComp>().state = UIStateComp::INACTIVE_STATE;
        // The marker is added even when the state was already 1, so the state handlers run for
        // these buttons too.
        button.AddComponent(UIStateChangedComp{false});
    }
}

}  // namespace kel
