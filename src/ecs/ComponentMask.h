/*
 * Filters component bit sets by two sets of ids, filled one id at a time and then tested together
 * by IsCompatible.
 */
#pragma once

#include <cstdint>

#include "ecs/BitSet.h"

namespace kel {

// What an entity must have (include) and must not have (exclude). Masks are map keys by value.
class ComponentMask {
public:
    BitSet includeComponentSet;
    BitSet excludeComponentSet;

    ComponentMask();

    void IncludeComponent(int componentPoolIdx) { includeComponentSet.SetBit(componentPoolIdx); }
    void ExcludeComponent(int componentPoolIdx) { excludeComponentSet.SetBit(componentPoolIdx); }
    // With include {1, 2} and exclude {3}, the set {1, 2, 5} passes and {1, 2, 3} fails; an empty
    // mask accepts both. A set with fewer words than the mask's throws.
    bool IsCompatible(const BitSet& componentBitSet) const {
        return includeComponentSet.IsSubsetOf(componentBitSet) &&
               !excludeComponentSet.AnyMatchingBits(componentBitSet);
    }
    std::uint32_t GetHashCode() const;
    bool Equals(const ComponentMask& other) const {
        return includeComponentSet.IsSame(other.includeComponentSet) &&
               excludeComponentSet.IsSame(other.excludeComponentSet);
    }
    ComponentMask Clone() const { return *this; }

    friend bool operator==(const ComponentMask& a, const ComponentMask& b) { return a.Equals(b); }
};

}  // namespace kel
