#include "ecs/Archetype.h"

#include "ecs/ComponentIdManager.h"
#include "ecs/EcsAssert.h"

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
    if (!componentIds.empty()) poolsById.resize(std::size_t(componentIds.back()) + 1, nullptr);
    // Room for every registered id: the direct add and remove index the edges without a bounds test.
    const auto ids = std::size_t(ComponentIdManager::NumberOfComponents());
    addEdges.resize(ids);
    removePlans.resize(ids);
    for (std::size_t k = 0; k < componentIds.size(); ++k)
        poolsById[std::size_t(componentIds[k])] = componentPools[k].get();
}

void Archetype::SetAddEdge(std::vector<AddEdge>& edges, const Archetype* from, int componentId,
                           Archetype& target) {
    if (std::size_t(componentId) >= edges.size()) edges.resize(std::size_t(componentId) + 1);
    AddEdge edge;
    edge.target = &target;
    edge.newPool = target.GetComponentPool(componentId);
    // AddComponent takes an edge without testing the bit: the source never holds the added type.
    KEL_ASSERT(edge.newPool != nullptr && (!from || !from->GetComponentPool(componentId)));
    if (from) {
        edge.moveCount = int(from->componentIds.size());
        edge.moves = std::make_unique<AddEdge::Move[]>(from->componentIds.size());
        for (std::size_t j = 0; j < from->componentIds.size(); ++j) {
            edge.moves[j] = {target.GetComponentPool(from->componentIds[j]), from->componentPools[j].get()};
            KEL_ASSERT(edge.moves[j].to != nullptr);  // the target holds every type of the source
        }
    }
    edges[std::size_t(componentId)] = std::move(edge);
}

void Archetype::SetRemoveEdge(Archetype& from, int componentId, Archetype& target) {
    auto& edges = from.removePlans;
    if (std::size_t(componentId) >= edges.size()) edges.resize(std::size_t(componentId) + 1);
    RemoveEdge edge;
    edge.target = &target;
    edge.lostPool = from.GetComponentPool(componentId);
    // RemoveComponent takes a plan without testing the bit: the source always holds the removed type.
    KEL_ASSERT(edge.lostPool != nullptr && !target.GetComponentPool(componentId));
    edge.moveCount = int(target.componentIds.size());
    edge.moves = std::make_unique<AddEdge::Move[]>(target.componentIds.size());
    for (std::size_t j = 0; j < target.componentIds.size(); ++j) {
        edge.moves[j] = {target.componentPools[j].get(), from.GetComponentPool(target.componentIds[j])};
        KEL_ASSERT(edge.moves[j].from != nullptr);  // the source holds every type of the target
    }
    edges[std::size_t(componentId)] = std::move(edge);
}

void Archetype::ConstructNewEntity(int entityIdx) {
    // Index loop: a constructor may register another one.
    for (std::size_t i = 0; i < entityConstructors.size(); ++i)
        entityConstructors[i]->Construct(*this, entityIdx);
}

bool Archetype::RowsMatch() const {
    for (const auto& pool : componentPools)
        if (pool->Count() != entities.numberOfItems) return false;
    return true;
}

std::string Archetype::ToString() const {
    return ComponentIdManager::GetComponentNames(componentIds);
}

}  // namespace kel
