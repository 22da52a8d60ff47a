// The playback's batched moves: a run of entities that leave one archetype along one edge moves its row
// lists entity by entity and then each pool once, in place of one virtual call per pool per entity.
#include <algorithm>

#include "ecs/World.h"

namespace kel {

namespace {

// Rows moved per pass over the pools; the run's rows are kept on the stack.
constexpr int kRunRows = 256;

}  // namespace

void World::MoveRunAlongAddEdge(const AddEdge& edge, Archetype* from, const ComponentOperation* records, int n,
                                IOperationPool& values) {
    Archetype& target = *edge.target;
    int rows[kRunRows];
    for (int start = 0; start < n; start += kRunRows) {
        const int count = std::min(kRunRows, n - start);
        const ComponentOperation* part = records + start;
        for (int k = 0; k < count; ++k) {
            const EntityId id = part[k].entityId;
            EntityData& slot = entityDataList.items.items[std::size_t(id.idx)];
            KEL_ASSERT(slot.archetype == from && IsEntityAlive(id));
            rows[k] = AppendRow(id, slot, target);
            if (from) RemoveRowEntry(*from, rows[k]);
        }
        // Each pool sees the same appends and swap-removals, in the same order, as entity by entity.
        for (int m = 0; m < edge.moveCount; ++m) {
            const AddEdge::Move& move = edge.moves[std::size_t(m)];
            move.to->AddMovedComponents(*move.from, rows, count);
        }
        values.AppendValues(*edge.newPool, part, count);
    }
    KEL_ASSERT(target.RowsMatch() && (!from || from->RowsMatch()));
}

void World::MoveRunAlongRemoveEdge(const RemoveEdge& edge, Archetype& from, const ComponentOperation* records,
                                   int n) {
    Archetype& target = *edge.target;
    int rows[kRunRows];
    for (int start = 0; start < n; start += kRunRows) {
        const int count = std::min(kRunRows, n - start);
        const ComponentOperation* part = records + start;
        for (int k = 0; k < count; ++k) {
            const EntityId id = part[k].entityId;
            EntityData& slot = entityDataList.items.items[std::size_t(id.idx)];
            KEL_ASSERT(slot.archetype == &from && IsEntityAlive(id));
            rows[k] = AppendRow(id, slot, target);
            RemoveRowEntry(from, rows[k]);
        }
        for (int m = 0; m < edge.moveCount; ++m) {
            const AddEdge::Move& move = edge.moves[std::size_t(m)];
            move.to->AddMovedComponents(*move.from, rows, count);
        }
        // No reset hook is set (the caller's condition), so the removed values leave without a call out.
        edge.lostPool->SwapAndRemoveAll(rows, count);
    }
    KEL_ASSERT(target.RowsMatch() && from.RowsMatch());
}

}  // namespace kel
