#pragma once

namespace kel {

// A component pool seen without its type.
class IComponentPool {
public:
    virtual ~IComponentPool() = default;
    virtual void SwapAndRemoveComponentMoved(int idx) = 0;
    virtual void SwapAndRemove(int idx) = 0;
    virtual void AddComponent() = 0;
    virtual void CopyComponentData(IComponentPool& otherPool, int componentIdxAtOther, int componentIdx) = 0;
    // AddComponent, CopyComponentData from otherPool's row into the new row, then SwapAndRemoveComponentMoved
    // of that row in otherPool: one call for a component an entity keeps when it changes archetype.
    virtual void AddMovedComponent(IComponentPool& otherPool, int componentIdxAtOther) = 0;
    // AddMovedComponent for rows[0], rows[1], ... in turn: one call for a run of entities making the same
    // move. Each row is the entity's place at its turn (earlier removals have swapped rows into holes).
    virtual void AddMovedComponents(IComponentPool& otherPool, const int* rows, int n) = 0;
    // SwapAndRemove of rows[0], rows[1], ... in turn.
    virtual void SwapAndRemoveAll(const int* rows, int n) = 0;
    // Every row of otherPool moved here, rows[k] being the k-th to come: the end state of AddMovedComponents
    // over all of them, without the swaps (otherPool is left empty, its rows cleared).
    virtual void AddAllMovedComponents(IComponentPool& otherPool, const int* rows) = 0;
    // Every row cleared and given up, as SwapAndRemove without a reset hook would leave them.
    virtual void ClearAll() = 0;
    virtual int Count() const = 0;  // rows
};

}  // namespace kel
