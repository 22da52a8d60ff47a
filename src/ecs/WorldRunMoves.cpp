// The playback's batched moves: a run of entities that leave one archetype along one edge moves its row
// lists entity by entity and then each pool once, in place of one virtual call per pool per entity.
#include <algorithm>

#include "ecs/World.h"

namespace kel {

namespace {

// Rows moved per pass over the pools; the run's rows are kept on the stack.
constexpr int kRunRows = 256;

}  // namespace

bool World::TakeWholeArchetype(Archetype& from, Archetype& target, const ComponentOperation* records,
                               int maxCount) {
    const int n = from.Count();
    if (n == 0 || n > maxCount) return false;
    const IOperationPool* pool = records[0].operationPool;
    if (runRows_.size() < std::size_t(n)) runRows_.resize(std::max(std::size_t(n), runRows_.size() * 2));
    // One pass that checks and moves; a record outside the run undoes the moves made (the records name
    // distinct entities, so an entity moved already is never checked again).
    for (int k = 0; k < n; ++k) {
        if (!InRun(records[k], pool, &from)) [[unlikely]] {
            for (int j = 0; j < k; ++j) {
                EntityData& slot = entityDataList.items.items[std::size_t(records[j].entityId.idx)];
                slot.archetype = &from;
                slot.archetypeIdx = runRows_[std::size_t(j)];
            }
            for (int j = 0; j < k; ++j)
                target.entities.items[std::size_t(--target.entities.numberOfItems)] = -1;
            return false;
        }
        const EntityId id = records[k].entityId;
        runRows_[std::size_t(k)] = AppendRow(id, entityDataList.items.items[std::size_t(id.idx)], target);
    }
    // Every row leaves, so no entity is left to take a vacated place.
    std::fill_n(from.entities.items.begin(), n, -1);
    from.entities.numberOfItems = 0;
    return true;
}

template <class WholeDone, class PartDone>
int World::MoveRun(const AddEdge::Move* moves, int moveCount, const IOperationPool* pool, Archetype* from,
                   Archetype& target, const ComponentOperation* records, int maxCount, WholeDone&& wholeDone,
                   PartDone&& partDone) {
    if (const int n = from ? from->Count() : 0;
        from && TakeWholeArchetype(*from, target, records, maxCount)) {
        // A whole archetype's move ends as the swaps would leave it, so the pools copy in record order.
        for (int m = 0; m < moveCount; ++m)
            moves[m].to->AddAllMovedComponents(*moves[m].from, runRows_.data());
        wholeDone(n);
        KEL_ASSERT(target.RowsMatch() && from->RowsMatch());
        return n;
    }
    int rows[kRunRows];
    int taken = 0;
    while (taken < maxCount) {
        const ComponentOperation* part = records + taken;
        const int limit = std::min(kRunRows, maxCount - taken);
        const int count = MoveRunRows(part, limit, pool, from, target, rows);
        // Each pool sees the same appends and swap-removals, in the same order, as entity by entity.
        for (int m = 0; m < moveCount; ++m) moves[m].to->AddMovedComponents(*moves[m].from, rows, count);
        partDone(part, rows, count);
        taken += count;
        if (count < limit) break;
    }
    KEL_ASSERT(taken > 0 && target.RowsMatch() && (!from || from->RowsMatch()));
    return taken;
}

int World::MoveRunAlongAddEdge(const AddEdge& edge, Archetype* from, const ComponentOperation* records,
                               int maxCount) {
    IOperationPool& values = *records[0].operationPool;
    return MoveRun(
        edge.moves.get(), edge.moveCount, &values, from, *edge.target, records, maxCount,
        [&](int n) { values.AppendValues(*edge.newPool, records, n); },
        [&](const ComponentOperation* part, const int*, int count) {
            values.AppendValues(*edge.newPool, part, count);
        });
}

int World::MoveRunAlongRemoveEdge(const RemoveEdge& edge, Archetype& from, const ComponentOperation* records,
                                  int maxCount) {
    // No reset hook is set (the caller's condition), so the removed values leave without a call out.
    return MoveRun(
        edge.moves.get(), edge.moveCount, records[0].operationPool, &from, *edge.target, records, maxCount,
        [&](int) { edge.lostPool->ClearAll(); },
        [&](const ComponentOperation*, const int* rows, int count) {
            edge.lostPool->SwapAndRemoveAll(rows, count);
        });
}

}  // namespace kel
