#pragma once

// MiscSystem: shows and hides the objects of active toggles.

#include "ecs/SystemBase.h"

namespace kel {

// Shows and hides the objects of active toggles on state changes.
class MiscSystem : public SystemBase {
public:
    void HandleStateChanges();
};

}  // namespace kel
