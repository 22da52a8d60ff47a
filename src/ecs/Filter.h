#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <source_location>
#include <tuple>
#include <type_traits>
#include <utility>

#include "ecs/ComponentMask.h"
#include "ecs/ComponentRef.h"
#include "ecs/FilterExtensions.h"
#include "ecs/Iteration.h"
#include "ecs/Tag.h"
#include "ecs/World.h"

namespace kel {

// Short-lived query builder: Q(), then Include/Exclude, then one For, Singleton or RemoveComponentAll.
// A filter is valid until the next Q() anywhere (all filters build in one shared mask).
class Filter {
public:
    // Callback kinds; For takes any callable of these shapes (lambdas are inlined, nothing is boxed).
    template <class... Ts>
    using Iterator = void (*)(Ts&...);
    template <class... Ts>
    using IteratorWithEntity = void (*)(Entity, Ts&...);
    template <class... Ts>
    using IteratorWithEntityWithIteration = void (*)(Iteration&, Entity, Ts&...);

    ComponentMask* componentMask;
    World* world;
    std::optional<std::source_location> stackTrace;  // only while World::EnableDebug is on
    int tag;

    Filter(World& world, ComponentMask& componentMask, int tag,
           std::source_location caller = std::source_location::current())
        : componentMask(&componentMask),
          world(&world),
          tag(tag),
          number_(++FilterExtensions::filtersStarted) {
        componentMask.excludeComponentSet.ClearAll();
        componentMask.includeComponentSet.ClearAll();
        if (World::EnableDebug) stackTrace = caller;
        if (tag != 0) Include<TagComp>();
        typesOnly_ = tag == 0;
    }

    template <class T>
    Filter Include() {
        componentMask->IncludeComponent(ComponentInfo<T>::Id());
        typesOnly_ = false;
        return *this;
    }
    template <class T>
    Filter Exclude() {
        componentMask->ExcludeComponent(ComponentInfo<T>::Id());
        typesOnly_ = false;
        return *this;
    }

    Query& GetQuery() { return FindQuery(*componentMask, *world, stackTrace); }

    // A For over exactly its own types (no tag, nothing included or excluded before, the shared mask not
    // reused by a later Q()) keeps its query per type set and world, so it skips comparing masks. Worlds
    // are told apart by serial, never by address.
    bool TypesOnly() const { return typesOnly_ && number_ == FilterExtensions::filtersStarted; }

    // Calls iterator for every matching entity with references to its T1 (, T2 (, T3)). The callable takes
    // (Ts&...), (Entity, Ts&...) or (Iteration&, Entity, Ts&...); with no types, (Entity) or
    // (Iteration&, Entity). Structural changes made by callbacks wait until the outermost iteration ends.
    // Forced inline, with everything but the common case (a type-only filter whose query is known) out of
    // line: a For's fixed cost is part of every system's frame.
    template <class... Ts, class F>
    [[gnu::always_inline]] Filter For(F&& iterator) {
        static_assert(sizeof...(Ts) <= 3, "For takes at most three component types");
        constexpr int kind = std::is_invocable_v<F&, Iteration&, Entity, Ts&...>      ? 2
                             : std::is_invocable_v<F&, Entity, Ts&...>                ? 1
                             : (sizeof...(Ts) > 0 && std::is_invocable_v<F&, Ts&...>) ? 0
                                                                                      : -1;
        static_assert(kind >= 0,
                      "callback must take (Ts&...), (Entity, Ts&...) or (Iteration&, Entity, Ts&...)");
        // A second For on this filter (or its copy) has the first one's types in the mask too.
        const bool typesOnly = TypesOnly();
        typesOnly_ = false;
        // The rare cases take the fields, so that the common one need not keep the filter in memory.
        if (!typesOnly) [[unlikely]] {
            ForFilter<kind, Ts...>(iterator, *componentMask, *world, tag, stackTrace);
            return *this;
        }
        const TypeSetCache& cache = typeSetCache_<Ts...>;
        if (cache.world != world->Serial()) [[unlikely]] {
            ForNewTypeSet<kind, Ts...>(iterator, *componentMask, *world, stackTrace);
            return *this;
        }
        Query& query = *cache.query;
        // The mask is clear; it gets the query's include set, which holds exactly Ts.
        componentMask->includeComponentSet.Assign(query.componentMask.includeComponentSet);
        if (stackTrace) [[unlikely]]  // only while World::EnableDebug is on
            AddCaller(query, *stackTrace);
        // Without archetypes it visits nothing and nothing can be recorded: no lock.
        if (query.archetypes.empty()) return *this;
        LockGuard lock(*world);
        Run<kind, false, Distinct<Ts...>(), Ts...>(iterator, query, *world, 0);
        lock.Release();
        return *this;
    }

    // The first match's T, or the empty reference when nothing matches. Does not lock.
    template <class T>
    ComponentRef<T> Singleton() {
        Include<T>();
        Query& query = GetQuery();
        const std::size_t n = query.archetypes.size();
        for (std::size_t i = 0; i < n; ++i) {
            Archetype& archetype = *query.archetypes[i];
            const int count = archetype.Count();
            if (count == 0) continue;
            if (tag == 0) return ComponentRef<T>(archetype.GetComponentPool<T>(), 0);
            ComponentPool<TagComp>& tags = *archetype.GetComponentPool<TagComp>();
            for (int r = 0; r < count; ++r)
                if (tags[r].tagHash == tag) return ComponentRef<T>(archetype.GetComponentPool<T>(), r);
        }
        return ComponentRef<T>();
    }

    // Removes T from every entity the filter matches (it does not include T itself).
    template <class T>
    void RemoveComponentAll() {
        For([](Entity entity) { entity.world->RemoveComponent<T>(entity.id); });
    }

private:
    // Unlocks on every way out. After an exception from a callback the recorded changes are still played
    // back; an error from that playback is dropped so that the callback's exception propagates.
    class LockGuard {
    public:
        explicit LockGuard(World& world) : world_(&world) { world.LockComponentOperations(); }
        LockGuard(const LockGuard&) = delete;
        LockGuard& operator=(const LockGuard&) = delete;
        void Release() {
            World* world = std::exchange(world_, nullptr);
            world->UnlockComponentOperation();
        }
        ~LockGuard() {
            if (!world_) return;
            try {
                world_->UnlockComponentOperation();
            } catch (...) {
            }
        }

    private:
        World* world_;
    };

    // A type-only For whose type set has no query remembered for this world yet.
    template <int Kind, class... Ts, class F>
    [[gnu::noinline]] static void ForNewTypeSet(F& iterator, ComponentMask& mask, World& world,
                                                std::optional<std::source_location> trace) {
        mask.includeComponentSet.SetOnly(ComponentInfo<Ts>::Id()...);  // the mask is clear
        LockGuard lock(world);
        Query& query = FindQuery(mask, world, trace);
        typeSetCache_<Ts...> = TypeSetCache{world.Serial(), &query};
        Run<Kind, false, Distinct<Ts...>(), Ts...>(iterator, query, world, 0);
        lock.Release();
    }
    // A For on a filter with a tag, Include, Exclude or an earlier For.
    template <int Kind, class... Ts, class F>
    [[gnu::noinline]] static void ForFilter(F& iterator, ComponentMask& mask, World& world, int tag,
                                            std::optional<std::source_location> trace) {
        (mask.IncludeComponent(ComponentInfo<Ts>::Id()), ...);
        LockGuard lock(world);
        if (tag != 0)
            Run<Kind, true, false, Ts...>(iterator, FindQuery(mask, world, trace), world, tag);
        else
            Run<Kind, false, false, Ts...>(iterator, FindQuery(mask, world, trace), world, 0);
        lock.Release();
    }
    // GetQuery on the fields.
    static Query& FindQuery(const ComponentMask& mask, World& world,
                            std::optional<std::source_location> trace) {
        Query& query = world.GetQuery(mask);
        if (World::EnableDebug && trace) query.AddCaller(*trace);
        return query;
    }
    [[gnu::noinline]] static void AddCaller(Query& query, std::source_location caller) {
        query.AddCaller(caller);
    }

    struct TypeSetCache {
        std::uint64_t world = 0;  // serial
        Query* query = nullptr;
    };
    template <class... Ts>
    static inline TypeSetCache typeSetCache_;

    std::uint64_t number_;   // the filter's place among all started (FilterExtensions::filtersStarted)
    bool typesOnly_ = true;  // nothing but For's types will be in the mask

    template <class... Ts>
    static constexpr bool Distinct() {
        if constexpr (sizeof...(Ts) < 2)
            return true;
        else
            return DistinctFrom<Ts...>();
    }
    template <class T, class... Us>
    static constexpr bool DistinctFrom() {
        if constexpr (sizeof...(Us) == 0)
            return true;
        else
            return (!std::is_same_v<T, Us> && ...) && DistinctFrom<Us...>();
    }

    // Where each T's pools sit in a row of the query's pool table, and how long a row is (0: no table).
    template <bool TypeSet, class... Ts>
    struct Places {
        std::size_t stride;
        std::size_t at[sizeof...(Ts) + 1];
        explicit Places(const Query& query) {
            if constexpr (TypeSet) {
                // The table holds exactly the (distinct) Ts in ascending id: each T's place is its rank.
                // Their ids are known to be there, the query having been found by them.
                KEL_ASSERT(query.tabledTypes == int(sizeof...(Ts)));
                stride = sizeof...(Ts);
                const int ids[] = {ComponentInfo<Ts>::id..., 0};
                for (std::size_t k = 0; k < sizeof...(Ts); ++k) {
                    at[k] = 0;
                    for (std::size_t j = 0; j < sizeof...(Ts); ++j) at[k] += ids[j] < ids[k] ? 1 : 0;
                }
            } else {
                stride = std::size_t(query.tabledTypes);
                std::size_t k = 0;
                ((at[k++] = std::size_t(query.TablePlace(ComponentInfo<Ts>::Id()))), ...);
            }
            at[sizeof...(Ts)] = 0;
        }
    };

    // Queries of up to this many archetypes keep an iteration's counts on the stack.
    static constexpr std::size_t LocalCounts = 8;

    // The row loops of one For, out of line: inlined into a caller's loop that makes calls, the constants
    // a callback uses were kept in memory instead of registers (a vectorised loop then loads one more
    // operand per step, about a third slower). In here nothing is called around the loops.
    template <int Kind, bool Tagged, bool TypeSet, class... Ts, class F>
    [[gnu::noinline]] static void Run(F& iterator, Query& query, World& world, int tag) {
        // Counts are taken now: entities and archetypes that appear during the iteration are not visited.
        // Everything below is read by index, since callbacks may grow the query's lists.
        const std::size_t n = query.archetypes.size();
        if (n > LocalCounts) [[unlikely]]
            return RunStacked<Kind, Tagged, TypeSet, Ts...>(iterator, query, world, tag);
        const Places<TypeSet, Ts...> places(query);
        int counts[LocalCounts];
        for (std::size_t i = 0; i < n; ++i) counts[i] = query.archetypes[i]->Count();
        for (std::size_t i = 0; i < n; ++i)
            if (!VisitArchetype<Kind, Tagged, TypeSet, Ts...>(iterator, query, world, tag, i, counts[i],
                                                              places, std::index_sequence_for<Ts...>{}))
                return;
    }

    // Drops this iteration's counts from the query's stack on every way out.
    struct CountFrame {
        std::vector<int>& buffer;
        std::size_t base;
        ~CountFrame() { buffer.resize(base); }
    };
    // Run for a query of many archetypes: nested iterations over the same query stack their counts in the
    // query's buffer, read by place, since an inner iteration may grow (and move) it.
    template <int Kind, bool Tagged, bool TypeSet, class... Ts, class F>
    [[gnu::noinline]] static void RunStacked(F& iterator, Query& query, World& world, int tag) {
        const std::size_t n = query.archetypes.size();
        const Places<TypeSet, Ts...> places(query);
        std::vector<int>& buffer = query.archetypeEntityNumberBuffer;
        const std::size_t base = buffer.size();
        buffer.resize(base + n);
        CountFrame frame{buffer, base};
        for (std::size_t i = 0; i < n; ++i) buffer[base + i] = query.archetypes[i]->Count();
        for (std::size_t i = 0; i < n; ++i)
            if (!VisitArchetype<Kind, Tagged, TypeSet, Ts...>(iterator, query, world, tag, i,
                                                              buffer[base + i], places,
                                                              std::index_sequence_for<Ts...>{}))
                return;
    }

    template <class T>
    static T* FirstChunk(Query::TabledPool& place, ComponentPool<T>& pool) {
        if (!place.firstChunk) [[unlikely]]
            place.firstChunk = pool.components.Chunk(0);
        return static_cast<T*>(place.firstChunk);
    }

    // The handle of a row's entity: alive, so its generation is its slot's.
    static Entity EntityOf(World& world, int idx) {
        return Entity(&world, idx, world.entityDataList.items.items[std::size_t(idx)].generationId);
    }

    // Whether every pool of an archetype has its block holding chunk c end at chunk `end`.
    template <bool Tagged, class... Pools>
    static bool BlocksEndAt(int c, int end, const ComponentPool<TagComp>* tags, const Pools*... pools) {
        return ((pools->components.BlockEnd(c) == end) && ...) &&
               (!Tagged || tags->components.BlockEnd(c) == end);
    }

    // Visits the first `count` rows of the query's archetype i; false when the callback set done.
    template <int Kind, bool Tagged, bool TypeSet, class... Ts, class F, class P, std::size_t... I>
    [[gnu::always_inline]] static bool VisitArchetype(F& iterator, Query& query, World& world, int tag,
                                                      std::size_t i, int count, const P& places,
                                                      std::index_sequence<I...>) {
        if (count == 0) return true;
        Archetype* archetype = query.archetypes[i];
        // Every T is included, so it has a place in the query's pool table when there is one. Read by
        // index each time: a callback may grow the table.
        [[maybe_unused]] const bool tabled = TypeSet ? sizeof...(Ts) > 0 : places.stride != 0;
        [[maybe_unused]] Query::TabledPool* table = query.tabledPools.data() + i * places.stride;
        std::tuple<ComponentPool<Ts>*...> pools{
            tabled ? static_cast<ComponentPool<Ts>*>(table[places.at[I]].pool)
                   : archetype->GetComponentPool<Ts>()...};
        ComponentPool<TagComp>* tags = Tagged ? archetype->GetComponentPool<TagComp>() : nullptr;
        // Chunk 0 first (the table remembers where it is: a pool's first chunk never moves), then block by
        // block: the chunks of one block follow each other, so each stretch is one loop as over a plain
        // array. Chunk starts never move, so they can be held across callbacks.
        std::tuple<Ts*...> rowsOf{tabled ? FirstChunk(table[places.at[I]], *std::get<I>(pools))
                                         : std::get<I>(pools)->components.Chunk(0)...};
        const TagComp* tagRows = Tagged ? tags->components.Chunk(0) : nullptr;
        constexpr int chunkSize = ComponentPool<TagComp>::ChunkSize;
        Iteration iteration;
        int start = 0;
        int end = std::min(count, chunkSize);
        int blockEnd = 1;  // a pool's first block is its chunk 0
        for (;;) {
            const int rows = end - start;
            for (int r = 0; r < rows; ++r) {
                if constexpr (Tagged)
                    if (tagRows[r].tagHash != tag) continue;
                if constexpr (Kind == 0) {
                    iterator(std::get<I>(rowsOf)[r]...);
                } else if constexpr (Kind == 1) {
                    // A copy: the entity list may grow (and move) inside the callback.
                    const Entity entity = EntityOf(world, archetype->entities.items[std::size_t(start + r)]);
                    iterator(entity, std::get<I>(rowsOf)[r]...);
                } else {
                    const Entity entity = EntityOf(world, archetype->entities.items[std::size_t(start + r)]);
                    iterator(iteration, entity, std::get<I>(rowsOf)[r]...);
                    if (iteration.done) return false;
                }
            }
            start = end;
            if (start >= count) return true;
            // The next stretch is the next block: an archetype's pools are made alike and grow in step, so
            // their blocks end together, and the block ends follow from the growth rule.
            const int chunk = blockEnd;  // the stretch before filled its block, so start is its end
            blockEnd = ECSChunkArray<TagComp>::NextBlockEnd(blockEnd);
            KEL_ASSERT(start == chunk * chunkSize &&
                       BlocksEndAt<Tagged>(chunk, blockEnd, tags, std::get<I>(pools)...));
            end = int(std::min<long long>(count, (long long)blockEnd * chunkSize));
            rowsOf = std::tuple<Ts*...>{std::get<I>(pools)->components.Chunk(chunk)...};
            if constexpr (Tagged) tagRows = tags->components.Chunk(chunk);
        }
    }
};

Filter FilterExtensions::Q(World& world, int tag, std::source_location caller) {
    return Filter(world, Mask(), tag, caller);
}

Filter Q(World& world, int tag, std::source_location caller) {
    return FilterExtensions::Q(world, tag, caller);
}

}  // namespace kel
