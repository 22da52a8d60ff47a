#pragma once

#include "ecs/ECSDynamicArray.h"
#include "ecs/EntityId.h"

namespace kel {

class World;

// Typed store of one component type's recorded operations. The bit-set step needs only the type's id and
// whether the pool adds, so the playback does it inline without a call; only an addition's value step is
// typed, and a removal's (empty) value step is not called.
class IOperationPool {
public:
    virtual ~IOperationPool() = default;
    virtual void Execute(World& world, EntityId entityId, int operationIdx, bool newComponent) = 0;
    virtual void Reset() = 0;

    bool inUsedOperationPools = false;  // membership of the buffer's usedOperationPools
    bool adds = false;                  // an add pool (its records have a value step)
    int componentId = -1;               // the type whose operations the pool holds; -1 when not known
};

// newComponent is the addition's flag (set by the bit-set step when the entity lacked the type), kept in
// the record's padding rather than in the typed data so that the bit-set step is untyped.
struct ComponentOperation {
    IOperationPool* operationPool = nullptr;
    int dataIdx = 0;
    EntityId entityId;
    bool newComponent = false;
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
    AddOperationPool() { adds = true; }
    void Execute(World& world, EntityId entityId, int operationIdx, bool newComponent) override {
        operations[operationIdx].Execute(world, entityId, newComponent);
    }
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
    void Execute(World&, EntityId, int, bool) override {}
    void Reset() override { operations.numberOfItems = 0; }
};

}  // namespace kel
