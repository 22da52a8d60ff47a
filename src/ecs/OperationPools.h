#pragma once

#include <cstdint>

#include "ecs/ComponentPool.h"
#include "ecs/ECSDynamicArray.h"
#include "ecs/EntityId.h"

namespace kel {

class World;
struct ComponentOperation;

// Typed store of one component type's recorded operations. The bit-set step needs only the type's id and
// whether the pool adds, so the playback does it inline without a call; only an addition's value step is
// typed, and a removal's (empty) value step is not called.
class IOperationPool {
public:
    virtual ~IOperationPool() = default;
    virtual void Execute(World& world, EntityId entityId, int operationIdx, bool newComponent) = 0;
    virtual void Reset() = 0;
    // The value step of a run of additions whose entities have just moved into the archetype of pool (a
    // pool of this type): each record's value becomes a new last row, in record order. Only when no
    // Assign hook is set, so the plain copy is what the value phase would store.
    virtual void AppendValues(IComponentPool& pool, const ComponentOperation* records, int n) = 0;

    // Whether a hook of the type can run in this pool's steps: Assign for an addition, Reset for a removal.
    bool (*hasHook)() = nullptr;
    bool inUsedOperationPools = false;  // membership of the buffer's usedOperationPools
    bool adds = false;                  // an add pool (its records have a value step)
    int componentId = -1;               // the type whose operations the pool holds; -1 when not known
    std::uint32_t hookCheckRound = 0;   // the playback round that last asked hasHook
};

// newComponent is the addition's flag (set by the bit-set step when the entity lacked the type), kept in
// the record's padding rather than in the typed data so that the bit-set step is untyped.
struct ComponentOperation {
    IOperationPool* operationPool = nullptr;
    int dataIdx = 0;
    EntityId entityId;
    bool newComponent = false;
    // Set by a playback for a record that takes the general steps (pending bit set, move, value phase).
    // The others (their entity has no other record in the round, and no hook can run) move with their run
    // of records that make the same move, an addition's value with them.
    bool generalSteps = false;
};

template <class T>
struct AddComponentOperation {
    T componentValue{};

    void Execute(World& world, EntityId entityId, bool newComponent);
};

template <class T>
struct RemoveComponentOperation {};

template <class T>
class AddOperationPool final : public IOperationPool {
public:
    ECSDynamicArray<AddComponentOperation<T>> operations{32};

    int Add(const AddComponentOperation<T>& operation) {
        operations.Add() = operation;
        return operations.numberOfItems - 1;
    }
    AddOperationPool() {
        adds = true;
        hasHook = [] { return ComponentPool<T>::Assign != nullptr; };
    }
    void Execute(World& world, EntityId entityId, int operationIdx, bool newComponent) override {
        operations[operationIdx].Execute(world, entityId, newComponent);
    }
    void AppendValues(IComponentPool& pool, const ComponentOperation* records, int n) override;
    void Reset() override { operations.numberOfItems = 0; }
};

template <class T>
class RemoveOperationPool final : public IOperationPool {
public:
    ECSDynamicArray<RemoveComponentOperation<T>> operations{32};

    int Add(const RemoveComponentOperation<T>& operation) {
        operations.Add() = operation;
        return operations.numberOfItems - 1;
    }
    RemoveOperationPool() {
        hasHook = [] { return ComponentPool<T>::Reset != nullptr; };
    }
    void Execute(World&, EntityId, int, bool) override {}
    void AppendValues(IComponentPool&, const ComponentOperation*, int) override {}
    void Reset() override { operations.numberOfItems = 0; }
};

template <class T>
void AddOperationPool<T>::AppendValues(IComponentPool& pool, const ComponentOperation* records, int n) {
    auto& typed = static_cast<ComponentPool<T>&>(pool);
    for (int k = 0; k < n; ++k)
        typed.AppendNewComponent(operations.items[std::size_t(records[k].dataIdx)].componentValue);
}

}  // namespace kel
