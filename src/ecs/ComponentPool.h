#pragma once

#include <algorithm>
#include <type_traits>

#include "ecs/ECSChunkArray.h"
#include "ecs/IComponentPool.h"

namespace kel {

// One archetype's values of component type T, row r belonging to the archetype's entity in row r.
template <class T>
class ComponentPool final : public IComponentPool {
public:
    static constexpr int ChunkSize = 64;

    // Called with a value that leaves its entity (removal or destruction, not a move between archetypes).
    using ResetFunction = void (*)(T& component);
    // Stores a value newly set on an entity in place of the plain copy.
    using AssignFunction = void (*)(T& row, const T& value);

    // Process-wide per type, shared by every pool of T in every world.
    static inline ResetFunction Reset = nullptr;
    static inline AssignFunction Assign = nullptr;

    ECSChunkArray<T> components{ChunkSize, 1};

    T& operator[](int i) { return components[i]; }
    int Count() const override { return components.numberOfItems; }

    void AddComponent() override { AppendRow(); }

    void SetNewComponent(int idx, const T& value) { StoreNew(components[idx], value); }

    // A new last row holding value (through the Assign hook when there is one).
    void AppendNewComponent(const T& value) { StoreNew(AppendRow(), value); }

    // Stores a value newly set on an entity: through the Assign hook when there is one, else a copy.
    static void StoreNew(T& row, const T& value) {
        if (Assign) [[unlikely]]
            Assign(row, value);
        else
            row = value;
    }

    void CopyComponentData(IComponentPool& otherPool, int componentIdxAtOther, int componentIdx) override {
        components[componentIdx] = static_cast<ComponentPool<T>&>(otherPool).components[componentIdxAtOther];
    }

    void AddMovedComponent(IComponentPool& otherPool, int componentIdxAtOther) override {
        // Growing is a separate call, so that the common case saves no registers.
        if (components.numberOfItems >= components.Capacity()) [[unlikely]]
            return AddMovedComponentGrowing(otherPool, componentIdxAtOther);
        auto& other = static_cast<ComponentPool<T>&>(otherPool);
        Row(components.numberOfItems++) = other.Row(componentIdxAtOther);
        other.SwapAndRemoveComponentMoved(componentIdxAtOther);
    }

    void AddMovedComponents(IComponentPool& otherPool, const int* rows, int n) override {
        auto& other = static_cast<ComponentPool<T>&>(otherPool);
        int otherCount = other.components.numberOfItems;
        // As AddMovedComponent row by row: the other pool's last row fills the vacated one.
        AppendRowsOf(other, rows, n, [&](T* const* from, T& row) {
            --otherCount;
            T& lastRow = from[std::size_t(otherCount) / ChunkSize][std::size_t(otherCount) % ChunkSize];
            if (&row != &lastRow) row = lastRow;
            lastRow = T{};
        });
        other.components.numberOfItems = otherCount;
    }

    void SwapAndRemoveAll(const int* rows, int n) override {
        for (int k = 0; k < n; ++k) RemoveRowTyped(rows[k]);
    }

    void AddAllMovedComponents(IComponentPool& otherPool, const int* rows) override {
        auto& other = static_cast<ComponentPool<T>&>(otherPool);
        // rows names every row once: each is cleared as it leaves, while its line is at hand.
        AppendRowsOf(other, rows, other.components.numberOfItems, [](T* const*, T& row) { row = T{}; });
        other.components.numberOfItems = 0;
    }

    void ClearAll() override {
        for (int r = 0; r < components.numberOfItems; ++r) Row(r) = T{};
        components.numberOfItems = 0;
    }

    void SwapAndRemoveComponentMoved(int idx) override {
        T& last = MoveLastInto(idx);
        last = T{};
    }

    void SwapAndRemove(int idx) override { RemoveRowTyped(idx); }

    // SwapAndRemove for callers that know T: inline, without the virtual call.
    [[gnu::always_inline]] void RemoveRowTyped(int idx) {
        if (Reset) [[unlikely]] {
            Reset(components[idx]);
            MoveLastInto(idx);
        } else {
            T& last = MoveLastInto(idx);
            last = T{};
        }
    }

private:
    [[gnu::noinline]] void AddMovedComponentGrowing(IComponentPool& otherPool, int componentIdxAtOther) {
        components.EnsureRoom();
        AddMovedComponent(otherPool, componentIdxAtOther);
    }
    T& AppendRow() {
        if (components.numberOfItems >= components.Capacity()) [[unlikely]]
            return components.Add();
        return Row(components.numberOfItems++);
    }
    // Copies rows[0..n) of other, in order, to new last rows of this pool; leave(other's chunk table, row)
    // then deals with each source row. Counts and chunk tables stay in registers: in the loop the stores of
    // values cannot reach them.
    template <class Leave>
    [[gnu::always_inline]] void AppendRowsOf(ComponentPool& other, const int* rows, int n, Leave&& leave) {
        for (int k = 0; k < n;) {
            components.EnsureRoom();
            const int end = k + std::min(n - k, components.Capacity() - components.numberOfItems);
            T* const* to = components.itemArrays.data();
            T* const* from = other.components.itemArrays.data();
            int count = components.numberOfItems;
            for (; k < end; ++k, ++count) {
                const auto r = std::size_t(rows[k]);
                T& row = from[r / ChunkSize][r % ChunkSize];
                to[std::size_t(count) / ChunkSize][std::size_t(count) % ChunkSize] = row;
                leave(from, row);
            }
            components.numberOfItems = count;
        }
    }
    // Rows below the count need no bounds check (removals name rows of the archetype's entities).
    [[gnu::always_inline]] T& Row(int i) {
        return components.itemArrays[std::size_t(i) / ChunkSize][std::size_t(i) % ChunkSize];
    }
    // Copies the last row into row idx and drops the last row; returns the vacated row.
    [[gnu::always_inline]] T& MoveLastInto(int idx) {
        T& row = Row(idx);
        T& lastRow = Row(--components.numberOfItems);
        if constexpr (std::is_trivially_copyable_v<T>)
            row = lastRow;  // onto itself when idx is the last row: no branch needed
        else if (&row != &lastRow)
            row = lastRow;
        return lastRow;
    }
};

}  // namespace kel
