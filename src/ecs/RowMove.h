#pragma once

// One kept component's step in a move plan: the row leaves a pool of the source archetype for a new last
// row of the same type's pool in the target. Rows of byte-copyable types are copied inline; the others
// (and a target pool that must grow first) go through the pool's virtual AddMovedComponent.

#include <cstdint>
#include <cstring>

#include "ecs/IComponentPool.h"

namespace kel {

struct RowMove {
    IComponentPool* to;
    IComponentPool* from;
    int* toCount;    // to's row count
    int* fromCount;  // from's row count
    int rowBytes;    // the type's size when it copies as bytes, else 0 (to then never has a raw row)
};

namespace detail {

// Copies n bytes between two distinct rows: fixed-size loads and stores for the small sizes of most
// components (two that overlap in the middle cover every size of a range), memcpy above.
template <int N>
[[gnu::always_inline]] inline void CopyFixed(std::byte* dst, const std::byte* src) {
    std::memcpy(dst, src, N);
}
[[gnu::always_inline]] inline void CopyRowBytes(std::byte* dst, const std::byte* src, int n) {
    switch (n) {
        case 4: return CopyFixed<4>(dst, src);
        case 8: return CopyFixed<8>(dst, src);
        case 12: return CopyFixed<12>(dst, src);
        case 16: return CopyFixed<16>(dst, src);
        default: std::memcpy(dst, src, std::size_t(n));
    }
}

}  // namespace detail

// AddMovedComponent of move.to from move.from's row `row`, with the same result: the value in a new last
// row of to, the last row of from in row `row`, the vacated row of from set to the default value. No hook
// runs.
[[gnu::always_inline]] inline void MoveRow(const RowMove& move, int row) {
    const int n = move.rowBytes;
    const int toRow = *move.toCount;
    if (!move.to->HasRawRow(toRow)) [[unlikely]]
        return move.to->AddMovedComponent(*move.from, row);
    IComponentPool& from = *move.from;
    int* fromCount = move.fromCount;
    *move.toCount = toRow + 1;
    std::byte* src = from.RawRow(row, n);
    detail::CopyRowBytes(move.to->RawRow(toRow, n), src, n);
    const int last = --*fromCount;
    std::byte* lastRow = from.RawRow(last, n);
    if (lastRow != src) detail::CopyRowBytes(src, lastRow, n);
    detail::CopyRowBytes(lastRow, from.DefaultRow(), n);
}

}  // namespace kel
