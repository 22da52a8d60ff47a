#include "ecs/Archetype.h"

#include "ecs/ComponentIdManager.h"

namespace kel {

Archetype::Archetype(BitSet bitSet) : componentBitSet(std::move(bitSet)) {
    entityConstructors.reserve(4);
    const int n = componentBitSet.NumberOfSetBits();
    componentPools.reserve(static_cast<std::size_t>(n));
    componentIds.reserve(static_cast<std::size_t>(n));
    for (int id : componentBitSet.Iterate()) {
        componentPools.push_back(ComponentIdManager::GetComponentPoolType(id)());
        componentIds.push_back(id);
    }
}

void Archetype::ConstructNewEntity(int entityIdx) {
    // Index loop: a constructor may register another one.
    for (std::size_t i = 0; i < entityConstructors.size(); ++i)
        entityConstructors[i]->Construct(*this, entityIdx);
}

std::string Archetype::ToString() const {
    return ComponentIdManager::GetComponentNames(componentIds);
}

}  // namespace kel
