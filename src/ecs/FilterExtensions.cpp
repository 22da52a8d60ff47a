#include "ecs/FilterExtensions.h"

#include "ecs/Filter.h"

namespace kel {

Filter FilterExtensions::Q(World& world, int tag, std::source_location caller) {
    if (!cachedComponentMask) cachedComponentMask = std::make_unique<ComponentMask>();
    return Filter(world, *cachedComponentMask, tag, caller);
}

Filter Q(World& world, int tag, std::source_location caller) {
    return FilterExtensions::Q(world, tag, caller);
}

}  // namespace kel
