#pragma once

// One kept component's step in a move plan: the row leaves a pool of the source archetype for a new last
// row of the same type's pool in the target. Rows of byte-copyable types are copied inline; the others
// (and a target pool that must grow first) go through the pool's virtual AddMovedComponent.

#include <cstring>

#include "ecs/EcsAssert.h"
#include "ecs/IComponentPool.h"

namespace kel {

struct RowMove {
    IComponentPool* to;
    IComponentPool* from;
    int* toCount;                   // to's row count
    int* fromCount;                 // from's row count
    const std::byte* defaultRow;    // the type's default value as bytes; none when they are all zero
    int rowBytes;                   // the type's size when it copies as bytes, else 0
};

// The rows of one move: `row` leaves the source, whose last row is `last`; the target's new row is `to`.
// Every pool of an archetype holds as many rows as its slot list, so these are the same for every pool
// of a plan and are worked out once.
struct MovedRows {
    int row;
    int last;
    int to;
};

namespace detail {

// The three copies of a move for a row of N bytes: value to the target, last row into the hole, the
// default over the vacated last row.
template <int N>
[[gnu::always_inline]] inline void MoveBytes(std::byte* target, std::byte* row, std::byte* last,
                                             const std::byte* defaultRow) {
    std::memcpy(target, row, N);
    if (last != row) std::memcpy(row, last, N);
    if (defaultRow)
        std::memcpy(last, defaultRow, N);
    else
        std::memset(last, 0, N);
}

[[gnu::always_inline]] inline void MoveBytes(std::byte* target, std::byte* row, std::byte* last,
                                             const std::byte* defaultRow, int n) {
    // Fixed sizes copy in a few plain loads and stores (overlapping ones stalled store forwarding).
    switch (n) {
        case 4: return MoveBytes<4>(target, row, last, defaultRow);
        case 8: return MoveBytes<8>(target, row, last, defaultRow);
        case 12: return MoveBytes<12>(target, row, last, defaultRow);
        case 16: return MoveBytes<16>(target, row, last, defaultRow);
        case 24: return MoveBytes<24>(target, row, last, defaultRow);
        default:
            std::memcpy(target, row, std::size_t(n));
            if (last != row) std::memcpy(row, last, std::size_t(n));
            if (defaultRow)
                std::memcpy(last, defaultRow, std::size_t(n));
            else
                std::memset(last, 0, std::size_t(n));
    }
}

}  // namespace detail

// AddMovedComponent of move.to from move.from's row rows.row, with the same result: the value in a new
// last row of to, the last row of from in its place, the vacated row of from set to the default value.
// No hook runs.
[[gnu::always_inline]] inline void MoveRow(const RowMove& move, const MovedRows& rows) {
    KEL_ASSERT(*move.toCount == rows.to && *move.fromCount == rows.last + 1);
    IComponentPool& to = *move.to;
    if (!to.HasRawRow(rows.to)) [[unlikely]]
        return to.AddMovedComponent(*move.from, rows.row);
    const int n = move.rowBytes;
    const IComponentPool& from = *move.from;
    *move.toCount = rows.to + 1;
    *move.fromCount = rows.last;
    detail::MoveBytes(to.RawRow(rows.to, n), from.RawRow(rows.row, n), from.RawRow(rows.last, n),
                      move.defaultRow, n);
}

}  // namespace kel
