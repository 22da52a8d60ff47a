#pragma once

// SelectionGroupSystem: radio-button groups.

#include "ecs/SystemBase.h"

namespace kel {

// Radio-button groups: the first clicked button of a group (in the group's order) is selected, the others
// deselected; clicking the selected one again clears it unless deselection is disabled.
class SelectionGroupSystem : public SystemBase {
public:
    void Update();
};

}  // namespace kel
