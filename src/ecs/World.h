#pragma once

#include <cstdint>
#include <memory>
#include <source_location>
#include <span>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "ecs/ArchetypeMap.h"
#include "ecs/ComponentMask.h"
#include "ecs/EcsAssert.h"
#include "ecs/Entity.h"
#include "ecs/EntityCommandBuffer.h"
#include "ecs/EntityData.h"
#include "ecs/PendingBitSets.h"
#include "ecs/Query.h"
#include "ecs/TypeName.h"

namespace kel {

class Filter;

namespace detail {
struct MaskPtrHash {
    std::size_t operator()(const ComponentMask* mask) const { return mask->GetHashCode(); }
};
struct MaskPtrEqual {
    bool operator()(const ComponentMask* a, const ComponentMask* b) const { return a->Equals(*b); }
};
}  // namespace detail

// All entities of one level: slots with generations, archetypes, queries, the command buffer, injected
// records and the nesting count of running iterations.
class World {
public:
    EntityDataList entityDataList;
    ArchetypeMap archetypeMap;
    std::vector<std::unique_ptr<Query>> queries;  // creation order
    EntityCommandBuffer entityCommandBuffer;
    // Keys point at each query's own mask; lookups pass any mask and compare by value.
    std::unordered_map<const ComponentMask*, Query*, detail::MaskPtrHash, detail::MaskPtrEqual> queryMap;
    std::unordered_map<std::type_index, std::shared_ptr<void>> injections;
    int componentOperationLock = 0;

    static inline bool EnableDebug = false;

    explicit World(int entityCapacity = 64);
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Entity CreateEntity() {
        int idx = 0;
        const EntityData& slot = entityDataList.Add(idx);
        return Entity(this, idx, slot.generationId);
    }
    void DestroyEntity(EntityId entityId);
    [[gnu::always_inline]] bool IsEntityAlive(EntityId entity) const {
        // One unsigned comparison for both bounds: a negative index converts to a large one.
        return unsigned(entity.idx) < unsigned(entityDataList.items.numberOfItems) &&
               entityDataList.items.items[static_cast<std::size_t>(entity.idx)].generationId ==
                   entity.generationId;
    }

    // The world shares ownership of injected records with whoever made them.
    template <class T>
    void Inject(std::shared_ptr<T> value);
    template <class T>
    void Inject(T value) {
        Inject<T>(std::make_shared<T>(std::move(value)));
    }
    template <class T>
    T* GetInjection() const;

    void LockComponentOperations() { ++componentOperationLock; }
    void UnlockComponentOperation() {
        if (componentOperationLock-- == 1 && entityCommandBuffer.HasRecords())
            entityCommandBuffer.ExecuteOperations();
    }

    template <class T>
    void AddComponent(EntityId entityId, T componentValue);
    template <class T>
    void RemoveComponent(EntityId entityId);
    template <class T>
    bool HasComponent(EntityId entity);
    template <class T>
    T& GetComponent(EntityId entity);
    void ChangeArchetype(EntityId entityId, Archetype& newArchetype);
    // Moves a live entity to the archetype of its slot's bits (a playback's move): along the add or remove
    // edge of changedComponentId when that edge leads exactly there, else through the archetype map.
    // Either way the result, and the hooks that run, are those of ChangeArchetype to that archetype.
    void MoveToArchetypeOfBits(EntityId entityId, int changedComponentId);
    // A playback's moves of a run of records when no hook can run and no entity of the run has bits ahead:
    // from records[0] on, the records of records[0]'s pool that do not take the general steps and whose
    // living entities sit in archetype from (null: none), at most maxCount, each with the result of one
    // MoveToArchetypeOfBits. The row lists change entity by entity, then every pool once for the run; an
    // addition's values go in with the move. Answers how many records were taken (records[0] qualifies).
    int MoveRunAlongAddEdge(const AddEdge& edge, Archetype* from, const ComponentOperation* records,
                            int maxCount);
    int MoveRunAlongRemoveEdge(const RemoveEdge& edge, Archetype& from, const ComponentOperation* records,
                               int maxCount);
    // The known edge for adding componentId to archetype from (null: an entity without archetype), or null.
    const AddEdge* AddEdgeOf(const Archetype* from, int componentId) const {
        return Archetype::Edge(from ? from->addEdges : rootAddEdges_, componentId);
    }
    Archetype& CreateArchetype(const BitSet& componentBitSet);
    // Sets an entity up at once, also while iterations run (the scene binding): the slot gains the bits of
    // componentIds and the entity moves to the archetype of its bits, made and announced when new. The
    // values are the caller's to write, in row archetypeIdx of the archetype returned.
    Archetype& AddComponentIds(EntityId entityId, std::span<const int> componentIds);

    // The component bits of slot idx: its archetype's (all clear without one), or its pending set while
    // they run ahead of its archetype (in a playback, between its bit-set and move phases; or set by a
    // caller that moves the entity next). Valid until the next structural change.
    const BitSet& BitsOf(int idx) {
        if (!pendingBits_.Empty()) [[unlikely]]
            if (const BitSet* pending = pendingBits_.Find(idx)) return *pending;
        return ArchetypeBits(idx);
    }
    // The bits of slot idx to change ahead of a move: its pending set, made from its bits when it has none.
    // The set is dropped once the entity sits in the archetype of exactly those bits (after
    // ChangeArchetype, or at the end of a playback).
    BitSet& BitsAhead(int idx) {
        if (BitSet* pending = pendingBits_.Find(idx)) return *pending;
        return NewBitsAhead(idx);
    }
    // BitsAhead of a slot known to have no pending set.
    BitSet& NewBitsAhead(int idx) { return pendingBits_.Insert(idx, ArchetypeBits(idx)); }
    // The pending set of slot idx, or null.
    BitSet* PendingBits(int idx) { return pendingBits_.Find(idx); }
    // The bits of slot idx's archetype (all clear without one), whether or not its own run ahead.
    const BitSet& ArchetypeBits(int idx) {
        const Archetype* archetype = entityDataList[idx].archetype;
        return archetype ? archetype->componentBitSet : emptyBits_;
    }
    // Drops the pending sets that equal their slot's archetype's.
    void SettleBits();
    int PendingBitsCount() const { return pendingBits_.Count(); }

    Query& GetQuery(const ComponentMask& componentMaskRef) {
        // Most frames run the same filter again and again: try the last query before hashing.
        if (lastQuery_ && lastQuery_->componentMask.Equals(componentMaskRef)) [[likely]]
            return *lastQuery_;
        return FindQuery(componentMaskRef);
    }
    void UpdateQueries(Archetype& newArchetype);

    Filter Q(int tag = 0, std::source_location caller = std::source_location::current());

    // Unique over the process's worlds (a later world may live at a freed world's address): the key of the
    // per-type-set query caches of For.
    std::uint64_t Serial() const { return serial_; }

private:
    // AddComponent of a live entity whose bit for T is set: overwrite, or move when the bit is ahead.
    template <class T>
    [[gnu::noinline]] void AddComponentOther(EntityId entityId, const T& componentValue);
    // AddComponent with T's bit already set, when no edge applies: through the archetype map.
    template <class T>
    [[gnu::noinline]] void AddComponentByMap(EntityId entityId, const T& componentValue, const BitSet& bits);
    // RemoveComponent of a live entity when no plan applies (or bits run ahead): tests the bit, then
    // moves through a found plan or the archetype map.
    template <class T>
    [[gnu::noinline]] void RemoveComponentOther(EntityId entityId);

    // The bits slot idx is to have after a change: its pending set, else a scratch copy of its
    // archetype's (valid until the next structural change).
    BitSet& NextBits(int idx) {
        if (!pendingBits_.Empty())
            if (BitSet* pending = pendingBits_.Find(idx)) return *pending;
        const Archetype* archetype = entityDataList.items.items[std::size_t(idx)].archetype;
        scratchBits_.Assign(archetype ? archetype->componentBitSet : emptyBits_);
        return scratchBits_;
    }

    // The archetype of the slot's (already changed) bit set after removing componentId.
    Archetype& NextRemoveArchetype(EntityData& slot, const BitSet& bits, int componentId, bool& isNew) {
        // Entities without an archetype share the root table. An edge is taken only when it is the
        // archetype of exactly the slot's bits: bits changed by a playback that has not moved the entity
        // yet, or set directly by the scene binding, must not follow the shortcut.
        isNew = false;
        Archetype* from = slot.archetype;
        auto& edges = from ? from->removeEdges : rootRemoveEdges_;
        Archetype* to = Archetype::Edge(edges, componentId);
        if (to && to->componentBitSet.IsSame(bits)) [[likely]]
            return *to;
        return LookUpArchetype(slot, bits, edges, componentId, isNew);
    }
    Archetype& LookUpArchetype(EntityData& slot, const BitSet& bits, std::vector<Archetype*>& edges,
                               int componentId, bool& isNew);
    // The plan for removing componentId from the slot's archetype, when its target is the archetype of
    // exactly the slot's (already changed) bits; else none.
    [[gnu::always_inline]] const RemoveEdge* FindRemoveEdge(const EntityData& slot, const BitSet& bits,
                                                            int componentId) const {
        const RemoveEdge* edge =
            slot.archetype ? Archetype::Edge(slot.archetype->removePlans, componentId) : nullptr;
        if (edge && edge->target->componentBitSet.IsSame(bits)) [[likely]]
            return edge;
        return nullptr;
    }
    // ChangeArchetype along a remove plan: the kept rows move, then the removed type's row leaves (its
    // reset hook runs), then the old row of the handle list is filled, in ChangeArchetype's order.
    void MoveAlongRemoveEdge(EntityId entityId, const RemoveEdge& edge);
    // Records removeEdges[componentId] of from (as the map returned it) and, when found is exactly from
    // less componentId, the plan.
    void RememberRemoveStep(Archetype& from, int componentId, Archetype& found);
    // The edge for adding componentId to the slot's archetype, when its target is the archetype of exactly
    // the slot's (already changed) bits; else none (same rule as above).
    [[gnu::always_inline]] const AddEdge* FindAddEdge(const EntityData& slot, const BitSet& bits,
                                                      int componentId) const {
        const AddEdge* edge =
            Archetype::Edge(slot.archetype ? slot.archetype->addEdges : rootAddEdges_, componentId);
        if (edge && edge->target->componentBitSet.IsSame(bits)) [[likely]]
            return edge;
        return nullptr;
    }
    // The archetype of the slot's bits after adding componentId, through the map; records the edge when
    // the target is the slot's archetype plus componentId.
    Archetype& LookUpAddArchetype(EntityData& slot, const BitSet& bits, int componentId, bool& isNew);
    // Points the slot at a new last row of target holding the entity's slot index; answers the old row.
    [[gnu::always_inline]] int AppendRow(EntityId entityId, EntityData& slot, Archetype& target) {
        const int oldRow = slot.archetypeIdx;
        const int row = target.entities.numberOfItems;
        target.entities.Add() = entityId.idx;
        slot.archetype = &target;
        slot.archetypeIdx = row;
        return oldRow;
    }
    // Every removal of an archetype row goes through here: the last row's slot index takes the row's place
    // (the vacated element set to -1), then losePools() lets the pools that still hold the row give it up
    // (reset hooks may run and act on the world), then the entity whose index now sits in the row is
    // pointed at it. Pools whose value moved to another archetype have given up the row already.
    template <class LosePools>
    [[gnu::always_inline]] void RemoveRow(Archetype& archetype, int row, LosePools&& losePools) {
        auto& list = archetype.entities;
        KEL_ASSERT(row >= 0 && row < list.numberOfItems);
        const int last = --list.numberOfItems;
        list.items[std::size_t(row)] = list.items[std::size_t(last)];
        list.items[std::size_t(last)] = -1;
        losePools();
        KEL_ASSERT(archetype.RowsMatch());
        if (row != last)
            entityDataList.items.items[std::size_t(list.items[std::size_t(row)])].archetypeIdx = row;
    }
    // Whether record op belongs to the run of pool's records leaving archetype from (see
    // MoveRunAlongAddEdge).
    [[gnu::always_inline]] bool InRun(const ComponentOperation& op, const IOperationPool* pool,
                                      const Archetype* from) const {
        return op.operationPool == pool && !op.generalSteps && IsEntityAlive(op.entityId) &&
               entityDataList.items.items[std::size_t(op.entityId.idx)].archetype == from;
    }
    // The next at most limit records of a run from part on: their row lists moved from from (null: none) to
    // target, their old rows in rows; answers how many were in the run.
    [[gnu::always_inline]] int MoveRunRows(const ComponentOperation* part, int limit,
                                           const IOperationPool* pool, Archetype* from, Archetype& target,
                                           int* rows) {
        int count = 0;
        for (; count < limit && InRun(part[count], pool, from); ++count) {
            const EntityId id = part[count].entityId;
            rows[count] = AppendRow(id, entityDataList.items.items[std::size_t(id.idx)], target);
            if (from) RemoveRowEntry(*from, rows[count]);
        }
        return count;
    }
    // The moves of MoveRunAlongAddEdge and MoveRunAlongRemoveEdge along an edge's moves: the whole
    // archetype when the run takes it (then wholeDone(count)), else in parts of rows each followed by
    // partDone(records, old rows, count). Answers how many records were taken.
    template <class WholeDone, class PartDone>
    int MoveRun(const AddEdge::Move* moves, int moveCount, const IOperationPool* pool, Archetype* from,
                Archetype& target, const ComponentOperation* records, int maxCount, WholeDone&& wholeDone,
                PartDone&& partDone);
    // The start of a run that takes every entity of from (the first from.Count() records are in the run):
    // the row lists and slots as the run's moves leave them, from emptied, the entities' old rows in
    // runRows_ in record order; false, changing nothing, when the run is shorter.
    bool TakeWholeArchetype(Archetype& from, Archetype& target, const ComponentOperation* records,
                            int maxCount);
    // RemoveRow's part of the row list alone, for a batched run whose pools give up their rows after the
    // whole run's list changes (no hook runs in between to see the pools longer than the list).
    [[gnu::always_inline]] void RemoveRowEntry(Archetype& archetype, int row) {
        auto& list = archetype.entities;
        KEL_ASSERT(row >= 0 && row < list.numberOfItems);
        const int last = --list.numberOfItems;
        list.items[std::size_t(row)] = list.items[std::size_t(last)];
        list.items[std::size_t(last)] = -1;
        if (row != last)
            entityDataList.items.items[std::size_t(list.items[std::size_t(row)])].archetypeIdx = row;
    }
    // The rest of ChangeArchetype along an edge, once the handle is appended and the slot points at the
    // target: moves every kept row along the edge's plan and removes row oldRow of old. The added type's
    // row is left to the caller. No hook runs in here.
    [[gnu::always_inline]] void MoveKeptRows(const AddEdge& edge, Archetype& old, int oldRow) {
        MoveRows(edge.moves.get(), edge.moveCount, oldRow);
        RemoveRow(old, oldRow, [] {});
    }
    // The steps of a plan for row `row` of the source: one typed call per kept pool. No hook runs, so the
    // plan stays where it is.
    [[gnu::always_inline]] static void MoveRows(const AddEdge::Move* moves, int count, int row) {
        for (int k = 0; k < count; ++k) moves[k].to->AddMovedComponent(*moves[k].from, row);
    }

    // GetQuery past the last query: a small cache by mask hash (systems alternate between a few filters),
    // then the map, then a new query.
    Query& FindQuery(const ComponentMask& componentMaskRef);

    static constexpr std::size_t QueryCacheSize = 16;  // a power of two
    std::vector<AddEdge> rootAddEdges_;                // archetypes reached by a first component, by its id
    std::vector<Archetype*> rootRemoveEdges_;
    Query* lastQuery_ = nullptr;
    std::uint64_t serial_;
    PendingBitSets pendingBits_;
    std::vector<int> runRows_;  // TakeWholeArchetype's old rows; keeps its storage
    BitSet emptyBits_;          // the bits of a slot without archetype
    BitSet scratchBits_;        // NextBits of a slot without pending set
    Query* queryCache_[QueryCacheSize] = {};
};

}  // namespace kel

// Users of World get the whole core: templates, filters and Q().
#include "ecs/Filter.h"
#include "ecs/FilterExtensions.h"
#include "ecs/WorldTemplates.h"
