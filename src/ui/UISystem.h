#pragma once

#include "ecs/SystemBase.h"

namespace kel {

// The UI kit's frame: spawner buttons, selection groups, then the state-change handlers; LateUpdate clears
// the one-frame event components. Popups, bars and currency flights join here when they exist.
class UISystem : public SystemBase {
public:
    void Update();
    void HandleUIStateChanges();
    void LateUpdate();
};

}  // namespace kel
