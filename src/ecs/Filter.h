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

    Query& GetQuery() {
        Query& query = world->GetQuery(*componentMask);
        if (World::EnableDebug && stackTrace) query.AddCaller(*stackTrace);
        return query;
    }

    // The query of a filter whose mask holds exactly Ts (no tag, nothing included or excluded before, the
    // shared mask not reused by a later Q()): remembered per type set and world, so a For skips comparing
    // masks. Worlds are told apart by serial, never by address.
    template <class... Ts>
    Query* KnownTypeSetQuery() {
        TypeSetCache& cache = typeSetCache_<Ts...>;
        if (cache.world != world->Serial()) [[unlikely]]
            return nullptr;
        if (World::EnableDebug && stackTrace) cache.query->AddCaller(*stackTrace);
        return cache.query;
    }
    template <class... Ts>
    Query& TypeSetQuery() {
        Query& query = GetQuery();
        typeSetCache_<Ts...> = TypeSetCache{world->Serial(), &query};
        return query;
    }
    bool TypesOnly() const { return typesOnly_ && number_ == FilterExtensions::filtersStarted; }

    // Calls iterator for every matching entity with references to its T1 (, T2 (, T3)). The callable takes
    // (Ts&...), (Entity, Ts&...) or (Iteration&, Entity, Ts&...); with no types, (Entity) or
    // (Iteration&, Entity). Structural changes made by callbacks wait until the outermost iteration ends.
    template <class... Ts, class F>
    Filter For(F&& iterator) {
        static_assert(sizeof...(Ts) <= 3, "For takes at most three component types");
        // A second For on this filter (or its copy) has the first one's types in the mask too.
        const bool typesOnly = TypesOnly();
        typesOnly_ = false;
        if (typesOnly)
            componentMask->includeComponentSet.SetOnly(ComponentInfo<Ts>::Id()...);  // the mask is clear
        else
            (componentMask->IncludeComponent(ComponentInfo<Ts>::Id()), ...);
        constexpr int kind = std::is_invocable_v<F&, Iteration&, Entity, Ts&...>      ? 2
                             : std::is_invocable_v<F&, Entity, Ts&...>                ? 1
                             : (sizeof...(Ts) > 0 && std::is_invocable_v<F&, Ts&...>) ? 0
                                                                                      : -1;
        static_assert(kind >= 0,
                      "callback must take (Ts&...), (Entity, Ts&...) or (Iteration&, Entity, Ts&...)");
        // A known query without archetypes visits nothing and nothing can be recorded: no lock.
        Query* known = typesOnly ? KnownTypeSetQuery<Ts...>() : nullptr;
        if (known && known->archetypes.empty()) return *this;
        LockGuard lock(*world);
        if (tag != 0)
            Run<kind, true, Ts...>(iterator, std::index_sequence_for<Ts...>{}, nullptr, false);
        else
            Run<kind, false, Ts...>(iterator, std::index_sequence_for<Ts...>{}, known, typesOnly);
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

    // Drops this iteration's counts from the query's stack on every way out.
    struct CountFrame {
        std::vector<int>& buffer;
        std::size_t base;
        ~CountFrame() { buffer.resize(base); }
    };
    // Queries of up to this many archetypes keep an iteration's counts on the stack instead.
    static constexpr std::size_t LocalCounts = 8;

    template <int Kind, bool Tagged, class... Ts, class F, std::size_t... I>
    void Run(F& iterator, std::index_sequence<I...> seq, Query* known, bool typesOnly) {
        Query& query = known ? *known : typesOnly ? TypeSetQuery<Ts...>() : GetQuery();
        // Counts are taken now: entities and archetypes that appear during the iteration are not visited.
        // Everything below is read by index, since callbacks may grow the query's lists.
        const std::size_t n = query.archetypes.size();
        if (n == 0) return;
        if (n <= LocalCounts) [[likely]] {
            int counts[LocalCounts];
            for (std::size_t i = 0; i < n; ++i) counts[i] = query.archetypes[i]->Count();
            return Visit<Kind, Tagged, Ts...>(iterator, seq, query, n,
                                              [&](std::size_t i) { return counts[i]; });
        }
        // Nested iterations over the same query stack their counts in the query's buffer; read by place,
        // since an inner iteration may grow (and move) it.
        std::vector<int>& buffer = query.archetypeEntityNumberBuffer;
        const std::size_t base = buffer.size();
        buffer.resize(base + n);
        CountFrame frame{buffer, base};
        for (std::size_t i = 0; i < n; ++i) buffer[base + i] = query.archetypes[i]->Count();
        Visit<Kind, Tagged, Ts...>(iterator, seq, query, n, [&](std::size_t i) { return buffer[base + i]; });
    }

    template <class T>
    static T* FirstChunk(Query::TabledPool& place, ComponentPool<T>& pool) {
        if (!place.firstChunk) [[unlikely]]
            place.firstChunk = pool.components.Chunk(0);
        return static_cast<T*>(place.firstChunk);
    }

    // The handle of a row's entity: alive, so its generation is its slot's.
    Entity EntityOf(int idx) const {
        return Entity(world, idx, world->entityDataList.items.items[std::size_t(idx)].generationId);
    }

    struct TypeSetCache {
        std::uint64_t world = 0;  // serial
        Query* query = nullptr;
    };
    template <class... Ts>
    static inline TypeSetCache typeSetCache_;

    std::uint64_t number_;   // the filter's place among all started (FilterExtensions::filtersStarted)
    bool typesOnly_ = true;  // nothing but For's types will be in the mask

    template <int Kind, bool Tagged, class... Ts, class F, std::size_t... I, class Counts>
    void Visit(F& iterator, std::index_sequence<I...>, Query& query, std::size_t n, const Counts& countOf) {
        // Every T is included, so it has a place in the query's pool table when there is one.
        const std::size_t stride = std::size_t(query.tabledTypes);
        [[maybe_unused]] const std::size_t places[] = {
            std::size_t(query.TablePlace(ComponentInfo<Ts>::Id()))..., 0};
        for (std::size_t i = 0; i < n; ++i) {
            Archetype* archetype = query.archetypes[i];
            const int count = countOf(i);
            if (count == 0) continue;
            // Read by index each time: a callback may grow the table.
            [[maybe_unused]] Query::TabledPool* table =
                stride ? query.tabledPools.data() + i * stride : nullptr;
            std::tuple<ComponentPool<Ts>*...> pools{
                table ? static_cast<ComponentPool<Ts>*>(table[places[I]].pool)
                      : archetype->GetComponentPool<Ts>()...};
            // A pool's first chunk is there once it has a row, and never moves: the table remembers it.
            [[maybe_unused]] std::tuple<Ts*...> firstChunks{
                table ? FirstChunk(table[places[I]], *std::get<I>(pools))
                      : std::get<I>(pools)->components.Chunk(0)...};
            ComponentPool<TagComp>* tags = Tagged ? archetype->GetComponentPool<TagComp>() : nullptr;
            Iteration iteration;
            constexpr int chunkSize = ComponentPool<TagComp>::ChunkSize;
            for (int start = 0, chunk = 0; start < count;) {
                // Chunks never move, so their starts can be held across callbacks.
                std::tuple<Ts*...> rowsOf{chunk == 0 ? std::get<I>(firstChunks)
                                                     : std::get<I>(pools)->components.Chunk(chunk)...};
                const TagComp* tagRows = Tagged ? tags->components.Chunk(chunk) : nullptr;
                // Chunks carved from one block follow each other in every pool of the archetype (they
                // grow in step): one loop runs over the whole stretch, as over a plain array.
                int rows = std::min(chunkSize, count - start);
                for (++chunk; start + rows < count; ++chunk) {
                    const bool follows =
                        ((std::get<I>(pools)->components.Chunk(chunk) == std::get<I>(rowsOf) + rows) &&
                         ...) &&
                        (!Tagged || tags->components.Chunk(chunk) == tagRows + rows);
                    if (!follows) break;
                    rows += std::min(chunkSize, count - start - rows);
                }
                for (int r = 0; r < rows; ++r) {
                    if constexpr (Tagged)
                        if (tagRows[r].tagHash != tag) continue;
                    if constexpr (Kind == 0) {
                        iterator(std::get<I>(rowsOf)[r]...);
                    } else if constexpr (Kind == 1) {
                        // A copy: the entity list may grow (and move) inside the callback.
                        const Entity entity = EntityOf(archetype->entities.items[std::size_t(start + r)]);
                        iterator(entity, std::get<I>(rowsOf)[r]...);
                    } else {
                        const Entity entity = EntityOf(archetype->entities.items[std::size_t(start + r)]);
                        iterator(iteration, entity, std::get<I>(rowsOf)[r]...);
                        if (iteration.done) return;
                    }
                }
                start += rows;
            }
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
