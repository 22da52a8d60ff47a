/*
 * Applies UI state to pairs of scene objects, visiting just the entities that carry the change
 * marker.
 */
#include "ui/MiscSystem.h"

#include "ui/UIComps.h"

namespace kel {

void MiscSystem::HandleStateChanges() {
    Q().For<UIStateChangedComp, UIStateComp, GameObjectActiveToggleComp>(
        [](UIStateChangedComp&, UIStateComp& ui, GameObjectActiveToggleComp& toggle) {
            // The two references are tested separately, so a toggle may have just one object set.
            if (engine::GameObject* active = toggle.active.Get())
                active->SetActive(ui.state == UIStateComp::ACTIVE_STATE);
            if (engine::GameObject* inactive = toggle.inactive.Get())
                inactive->SetActive(ui.state == UIStateComp::INACTIVE_STATE);
        });
}

}  // namespace kel
