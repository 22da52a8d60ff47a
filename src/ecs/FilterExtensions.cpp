/*
 * Slow path of Mask(): allocates the shared mask that later filters reuse.
 */
#include "ecs/FilterExtensions.h"

#include "ecs/Filter.h"

namespace kel {

ComponentMask& FilterExtensions::MakeMask() {
    cachedComponentMask = std::make_unique<ComponentMask>();
    return *cachedComponentMask;
}

}  // namespace kel
