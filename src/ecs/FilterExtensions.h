#pragma once

#include <cstdint>
#include <memory>
#include <source_location>

#include "ecs/ComponentMask.h"

namespace kel {

class Filter;
class World;

// Starts filters. Every filter made by Q() builds in one shared mask, remade after the start-up reset.
class FilterExtensions {
public:
    static inline std::unique_ptr<ComponentMask> cachedComponentMask;
    // Counts the filters started: a filter whose number is no longer the latest has seen its mask reused.
    static inline std::uint64_t filtersStarted = 0;

    // Inline (defined in Filter.h, which World.h includes): a filter's set-up is part of every For's cost.
    static inline Filter Q(World& world, int tag = 0,
                           std::source_location caller = std::source_location::current());
    static void Init() { cachedComponentMask.reset(); }
    // The shared mask, made on first use.
    static ComponentMask& Mask() { return cachedComponentMask ? *cachedComponentMask : MakeMask(); }

private:
    static ComponentMask& MakeMask();
};

inline Filter Q(World& world, int tag = 0, std::source_location caller = std::source_location::current());

}  // namespace kel
