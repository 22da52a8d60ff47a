#pragma once

// The input kit's part of the component registration list.

#include "ecs/ComponentIdManager.h"
#include "input/JoyStickComp.h"

namespace kel {

// The input kit's part of the component registration list.
using InputComponents = ComponentList<JoyStickComp>;

}  // namespace kel
