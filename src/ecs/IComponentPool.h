#pragma once

#include <cstddef>
#include <vector>

namespace kel {

// A component pool seen without its type.
class IComponentPool {
public:
    // Rows per chunk in every pool.
    static constexpr int ChunkRows = 64;

    virtual ~IComponentPool() = default;
    virtual void SwapAndRemoveComponentMoved(int idx) = 0;
    virtual void SwapAndRemove(int idx) = 0;
    virtual void AddComponent() = 0;
    virtual void CopyComponentData(IComponentPool& otherPool, int componentIdxAtOther, int componentIdx) = 0;
    // AddComponent, CopyComponentData from otherPool's row into the new row, then SwapAndRemoveComponentMoved
    // of that row in otherPool: one call for a component an entity keeps when it changes archetype.
    virtual void AddMovedComponent(IComponentPool& otherPool, int componentIdxAtOther) = 0;
    virtual int Count() const = 0;  // rows
    // Where the pool keeps its row count: move plans, made once per edge, hold it.
    virtual int* RowCountAddress() = 0;

    // Pools of a type that copies as bytes (trivially copyable) let moves copy rows without a call:
    // rowBytes is the type's size (0 for other types) and the chunk starts are mirrored as bytes. A pool
    // of another type mirrors no chunk, so HasRawRow is always false for it.
    int RowBytes() const { return rowBytes_; }
    bool HasRawRow(int row) const { return row < rawRows_; }
    std::byte* RawRow(int row, int rowBytes) const {
        return rawChunks_[std::size_t(row) / ChunkRows] + std::size_t(row) % ChunkRows * std::size_t(rowBytes);
    }
    // The bytes of a default-made value, written over a row vacated by a move.
    const std::byte* DefaultRow() const { return defaultRow_; }

protected:
    std::vector<std::byte*> rawChunks_;  // the typed chunk starts, in step with them
    const std::byte* defaultRow_ = nullptr;
    int rowBytes_ = 0;
    int rawRows_ = 0;  // rows in the mirrored chunks
};

}  // namespace kel
