/*
 * Creates masks as two empty sets of the common length, which initialises the component registry,
 * and hashes the include set first, then the exclude set.
 */
#include "ecs/ComponentMask.h"

#include "ecs/BitSetFactory.h"
#include "ecs/HashMix.h"

namespace kel {

ComponentMask::ComponentMask()
    : includeComponentSet(BitSetFactory::CreateComponentBitSet()),
      excludeComponentSet(BitSetFactory::CreateComponentBitSet()) {}

std::uint32_t ComponentMask::GetHashCode() const {
    std::uint32_t h = detail::Combine32(detail::HashSeed, BitSet::Hash(includeComponentSet));
    return detail::Combine32(h, BitSet::Hash(excludeComponentSet));
}

}  // namespace kel
