#pragma once

// BarUISystem: moves progress bars' fills and lights their points.

#include "ecs/SystemBase.h"

namespace kel {

// Moves every bar's fill towards its target, lights its points as the fill passes them (and puts them out
// as it falls back) and shows the fill on the bar's image.
class BarUISystem : public SystemBase {
public:
    void Update();
};

}  // namespace kel
