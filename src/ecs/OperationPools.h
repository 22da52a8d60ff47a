#pragma once

#include "ecs/ECSDynamicArray.h"
#include "ecs/EntityId.h"

namespace kel {

class World;

// Typed store of one component type's recorded operations.
class IOperationPool {
public:
    virtual ~IOperationPool() = default;
    virtual void Execute(World& world, EntityId entityId, int operationIdx) = 0;
    virtual void UpdateBitSet(World& world, EntityId entityId, int operationIdx) = 0;
    virtual void Reset() = 0;

    bool inUsedOperationPools = false;  // membership of the buffer's usedOperationPools
    int componentId = -1;               // the type whose operations the pool holds; -1 when not known
};

struct ComponentOperation {
    IOperationPool* operationPool = nullptr;
    int dataIdx = 0;
    EntityId entityId;
};

template <class T>
struct AddComponentOperation {
    T componentValue{};
    bool newComponent = false;

    void UpdateBitSet(World& world, EntityId entityId);
    void Execute(World& world, EntityId entityId);
};

template <class T>
struct RemoveComponentOperation {
    void UpdateBitSet(World& world, EntityId entityId);
};

template <class T>
class AddOperationPool final : public IOperationPool {
public:
    ECSDynamicArray<AddComponentOperation<T>> operations{32};

    int Add(const AddComponentOperation<T>& operation) {
        operations.Add() = operation;
        return operations.numberOfItems - 1;
    }
    void Execute(World& world, EntityId entityId, int operationIdx) override {
        operations[operationIdx].Execute(world, entityId);
    }
    void UpdateBitSet(World& world, EntityId entityId, int operationIdx) override {
        operations[operationIdx].UpdateBitSet(world, entityId);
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
    void Execute(World&, EntityId, int) override {}
    void UpdateBitSet(World& world, EntityId entityId, int operationIdx) override {
        operations[operationIdx].UpdateBitSet(world, entityId);
    }
    void Reset() override { operations.numberOfItems = 0; }
};

}  // namespace kel
