#pragma once

// Template members of World, Entity and the operation records; included at the end of World.h.

#include "ecs/ComponentInfo.h"
#include "ecs/World.h"

namespace kel {

template <class T>
void World::Inject(std::shared_ptr<T> value) {
    const std::type_index key(typeid(T));
    if (injections.contains(key))
        throw std::invalid_argument("World::Inject: duplicate key " + TypeName<T>() + ", already injected");
    injections.emplace(key, std::move(value));
}

template <class T>
T* World::GetInjection() const {
    auto it = injections.find(std::type_index(typeid(T)));
    return it == injections.end() ? nullptr : static_cast<T*>(it->second.get());
}

template <class T>
void World::AddComponent(EntityId entityId, T componentValue) {
    // The common case inline: unlocked, alive, no bits ahead of any archetype, a new type, a known edge.
    // The rest is out of line.
    const int id = ComponentInfo<T>::Id();
    if (componentOperationLock > 0) [[unlikely]]
        return entityCommandBuffer.AddComponent<T>(entityId, componentValue);
    if (!IsEntityAlive(entityId)) [[unlikely]]
        return;
    if (!pendingBits_.Empty()) [[unlikely]]
        return AddComponentOther<T>(entityId, componentValue);
    EntityData& slot = entityDataList.items.items[static_cast<std::size_t>(entityId.idx)];
    Archetype* old = slot.archetype;
    // The slot's bits are its archetype's, and an add edge leads to exactly those bits and T. An edge
    // exists only from sets without T, so the bit needs no test; an overwrite finds no edge.
    const AddEdge* edge = Archetype::RegisteredEdge(old ? old->addEdges : rootAddEdges_, id);
    if (!edge) [[unlikely]]
        return AddComponentOther<T>(entityId, componentValue);
    // Read before the Assign hook runs: it may add edges and so move the edge lists.
    auto* pool = static_cast<ComponentPool<T>*>(edge->newPool);
    KEL_ASSERT(pool != nullptr);
    const int oldRow = AppendRow(entityId, slot, *edge->target);
    if (old) MoveKeptRows(*edge, *old, oldRow);  // the root's targets hold the added type only
    pool->AppendNewComponent(componentValue);
    // A known edge's archetype is in the queries already.
}

template <class T>
void World::AddComponentOther(EntityId entityId, const T& componentValue) {
    EntityData& slot = entityDataList.items.items[static_cast<std::size_t>(entityId.idx)];
    const BitSet& bits = BitsOf(entityId.idx);
    if (bits.IsBitSet(ComponentInfo<T>::Id())) {
        if (ComponentPool<T>* pool = slot.archetype ? slot.archetype->GetComponentPool<T>() : nullptr) {
            (*pool)[slot.archetypeIdx] = componentValue;
            return;
        }
        // The bit is ahead of the entity's archetype (a playback has set it but not moved the entity
        // yet, or the scene binding is setting it up): there is no row to overwrite, so move it now.
        return AddComponentByMap<T>(entityId, componentValue, bits);
    }
    BitSet& next = NextBits(entityId.idx);
    next.SetBit(ComponentInfo<T>::Id());
    AddComponentByMap<T>(entityId, componentValue, next);
}

template <class T>
void World::AddComponentByMap(EntityId entityId, const T& componentValue, const BitSet& bits) {
    bool isNew = false;
    Archetype& archetype = LookUpAddArchetype(entityDataList.items.items[std::size_t(entityId.idx)], bits,
                                              ComponentInfo<T>::Id(), isNew);
    ChangeArchetype(entityId, archetype);
    archetype.GetComponentPool<T>()->SetNewComponent(entityDataList[entityId.idx].archetypeIdx,
                                                     componentValue);
    if (isNew) UpdateQueries(archetype);
}

template <class T>
void World::RemoveComponent(EntityId entityId) {
    // The common case inline, as in AddComponent: unlocked, alive, no bits ahead, a known plan.
    const int id = ComponentInfo<T>::Id();
    if (componentOperationLock > 0) [[unlikely]]
        return entityCommandBuffer.RemoveComponent<T>(entityId);
    if (!IsEntityAlive(entityId)) [[unlikely]]
        return;
    EntityData& slot = entityDataList.items.items[static_cast<std::size_t>(entityId.idx)];
    Archetype* old = slot.archetype;
    // A plan exists only from sets with T, and leads to exactly the slot's bits less T.
    const RemoveEdge* edge =
        old && pendingBits_.Empty() ? Archetype::RegisteredEdge(old->removePlans, id) : nullptr;
    if (!edge) [[unlikely]]
        return RemoveComponentOther<T>(entityId);
    // Read before the reset hook runs: it may change the edge lists and the slot list.
    auto* lost = static_cast<ComponentPool<T>*>(edge->lostPool);
    const int oldRow = AppendRow(entityId, slot, *edge->target);
    MoveRows(edge->moves.get(), edge->moveCount, oldRow);
    RemoveRow(*old, oldRow, [&] { lost->RemoveRowTyped(oldRow); });
}

template <class T>
void World::RemoveComponentOther(EntityId entityId) {
    EntityData& slot = entityDataList.items.items[static_cast<std::size_t>(entityId.idx)];
    const int id = ComponentInfo<T>::Id();
    if (!BitsOf(entityId.idx).IsBitSet(id)) return;
    BitSet& bits = NextBits(entityId.idx);
    bits.ClearBit(id);
    if (const RemoveEdge* edge = FindRemoveEdge(slot, bits, id)) [[likely]]
        return MoveAlongRemoveEdge(entityId, *edge);
    bool isNew = false;
    Archetype& archetype = NextRemoveArchetype(slot, bits, id, isNew);
    ChangeArchetype(entityId, archetype);
    if (isNew) UpdateQueries(archetype);
}

template <class T>
bool World::HasComponent(EntityId entity) {
    return BitsOf(entity.idx).IsBitSet(ComponentInfo<T>::Id());
}

template <class T>
T& World::GetComponent(EntityId entity) {
    EntityData& slot = entityDataList[entity.idx];
    ComponentPool<T>* pool = slot.archetype ? slot.archetype->GetComponentPool<T>() : nullptr;
    if (!pool)
        throw std::out_of_range("World::GetComponent: entity " + std::to_string(entity.idx) + "," +
                                std::to_string(entity.generationId) + " has no " + TypeName<T>());
    return (*pool)[slot.archetypeIdx];
}

template <class T>
void Entity::AddComponent(T componentValue) const {
    if (world) world->AddComponent<T>(id, std::move(componentValue));
}

template <class T>
void Entity::RemoveComponent() const {
    if (world) world->RemoveComponent<T>(id);
}

template <class T>
T& Entity::GetComponent() const {
    if (!world) throw std::out_of_range("Entity::GetComponent: " + ToString() + " has no world");
    return world->GetComponent<T>(id);
}

template <class T>
bool Entity::HasComponent() const {
    return world != nullptr && world->HasComponent<T>(id);
}

template <class T>
void AddComponentOperation<T>::Execute(World& world, EntityId entityId, bool newComponent) {
    if (!world.IsEntityAlive(entityId)) return;
    EntityData& slot = world.entityDataList.items.items[std::size_t(entityId.idx)];
    // After the move phase every changed entity sits in the archetype of its bits, at a row it holds.
    if (!slot.archetype || !slot.archetype->componentBitSet.IsBitSet(ComponentInfo<T>::Id())) return;
    ComponentPool<T>* pool = slot.archetype->GetComponentPool<T>();
    KEL_ASSERT(pool != nullptr && slot.archetypeIdx < pool->Count());
    T& row = pool->components.Item(slot.archetypeIdx);
    if (newComponent)
        ComponentPool<T>::StoreNew(row, componentValue);
    else
        row = componentValue;
}

}  // namespace kel
