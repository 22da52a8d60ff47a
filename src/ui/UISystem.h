#pragma once

// UISystem: the UI kit's frame, its updates and its one-frame event clean-up.

#include "ecs/SystemBase.h"

namespace kel {

// The UI kit's frame. Update: spawner buttons, popups, bars, currency flights, selection groups, page
// buttons, then the state-change handlers (popups, images, active toggles). LateUpdate clears the one-frame
// event components.
class UISystem : public SystemBase {
public:
    void Update();
    void HandleUIStateChanges();
    void LateUpdate();
};

}  // namespace kel
