// Each ECS benchmark beside a plain array of structs doing the same arithmetic (the ...Baseline twins);
// the Iterate benchmarks also beside plain structures of arrays (the ...SoABaseline twins).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "ecs/ComponentIdManager.h"
#include "ecs/World.h"

// Live heap bytes of the whole program, as the allocator hands them out (usable sizes), for the memory
// counters. Replacing the global operators is the only way to see the containers' own allocations.
namespace {
std::atomic<long long> liveHeapBytes{0};
}  // namespace

// Out of line: inlined into a caller that also inlined `new`, GCC warns that memory from new is given to
// free.
[[gnu::noinline]] void* operator new(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p) throw std::bad_alloc();
    liveHeapBytes.fetch_add(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    return p;
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    if (!p) return;
    liveHeapBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}

namespace {

struct Position {
    float x = 0, y = 0, z = 0;
};
struct Velocity {
    float x = 0, y = 0, z = 0;
};
struct Acceleration {
    float x = 0, y = 0, z = 0;
};
struct Marker {
    int value = 0;
};
// Six types that only split entities into archetypes (Iterate2Fragmented).
struct Extra0 {
    int v = 0;
};
struct Extra1 {
    int v = 0;
};
struct Extra2 {
    int v = 0;
};
struct Extra3 {
    int v = 0;
};
struct Extra4 {
    int v = 0;
};
struct Extra5 {
    int v = 0;
};

constexpr float kDt = 1.0f / 60.0f;

void RegisterOnce() {
    static const bool registered = [] {
        kel::ComponentIdManager::logSink = nullptr;
        kel::ComponentIdManager::Register<kel::TagComp, Position, Velocity, Acceleration, Marker, Extra0,
                                          Extra1, Extra2, Extra3, Extra4, Extra5>();
        return true;
    }();
    (void)registered;
}

Velocity StartVelocity(int i) {
    return {1.0f + float(i % 7), 0.5f, -float(i % 3)};
}

// An entity at (i, 0, 0) with StartVelocity(i).
kel::Entity CreateMover(kel::World& world, int i) {
    kel::Entity e = world.CreateEntity();
    e.AddComponent<Position>({float(i), 0, 0});
    e.AddComponent<Velocity>(StartVelocity(i));
    return e;
}

// The arithmetic of the Iterate benchmarks, shared with their baseline twins so both do the same work.
void Move(Position& p, const Velocity& v) {
    p.x += v.x * kDt;
    p.y += v.y * kDt;
    p.z += v.z * kDt;
}
void Accelerate(Velocity& v, const Acceleration& a) {
    v.x += a.x * kDt;
    v.y += a.y * kDt;
    v.z += a.z * kDt;
}

constexpr Velocity kIterate1Velocity{1.0f, 2.0f, 3.0f};

// --- Iterate1: p += (1, 2, 3) * dt
void BM_Iterate1(benchmark::State& state) {
    RegisterOnce();
    kel::World world;
    for (int i = 0; i < state.range(0); ++i) world.CreateEntity().AddComponent<Position>({float(i), 0, 0});
    for (auto _ : state) {
        kel::Q(world).For<Position>([](Position& p) { Move(p, kIterate1Velocity); });
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Iterate1Baseline(benchmark::State& state) {
    struct Row {
        Position p;
    };
    std::vector<Row> rows(static_cast<std::size_t>(state.range(0)));
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].p.x = float(i);
    for (auto _ : state) {
        for (auto& row : rows) Move(row.p, kIterate1Velocity);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// --- Iterate2: p += v * dt
void BM_Iterate2(benchmark::State& state) {
    RegisterOnce();
    kel::World world;
    for (int i = 0; i < state.range(0); ++i) CreateMover(world, i);
    for (auto _ : state) {
        kel::Q(world).For<Position, Velocity>([](Position& p, Velocity& v) { Move(p, v); });
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Iterate2Baseline(benchmark::State& state) {
    struct Row {
        Position p;
        Velocity v;
    };
    std::vector<Row> rows(static_cast<std::size_t>(state.range(0)));
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = {{float(i), 0, 0}, StartVelocity(int(i))};
    for (auto _ : state) {
        for (auto& row : rows) Move(row.p, row.v);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same over a plain structure of arrays, one vector per component: the layout an archetype's pools
// have, without the chunks.
void BM_Iterate2SoABaseline(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<Position> positions(n);
    std::vector<Velocity> velocities(n);
    for (std::size_t i = 0; i < n; ++i) {
        positions[i] = {float(i), 0, 0};
        velocities[i] = StartVelocity(int(i));
    }
    for (auto _ : state) {
        Position* p = positions.data();
        const Velocity* v = velocities.data();
        for (std::size_t i = 0; i < n; ++i) Move(p[i], v[i]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// --- Iterate3: v += a * dt; p += v * dt
void BM_Iterate3(benchmark::State& state) {
    RegisterOnce();
    kel::World world;
    for (int i = 0; i < state.range(0); ++i) CreateMover(world, i).AddComponent<Acceleration>({0, -9.8f, 0});
    for (auto _ : state) {
        kel::Q(world).For<Position, Velocity, Acceleration>([](Position& p, Velocity& v, Acceleration& a) {
            Accelerate(v, a);
            Move(p, v);
        });
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Iterate3Baseline(benchmark::State& state) {
    struct Row {
        Position p;
        Velocity v;
        Acceleration a;
    };
    std::vector<Row> rows(static_cast<std::size_t>(state.range(0)));
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = {{float(i), 0, 0}, StartVelocity(int(i)), {0, -9.8f, 0}};
    for (auto _ : state) {
        for (auto& row : rows) {
            Accelerate(row.v, row.a);
            Move(row.p, row.v);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Iterate3SoABaseline(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<Position> positions(n);
    std::vector<Velocity> velocities(n);
    std::vector<Acceleration> accelerations(n, Acceleration{0, -9.8f, 0});
    for (std::size_t i = 0; i < n; ++i) {
        positions[i] = {float(i), 0, 0};
        velocities[i] = StartVelocity(int(i));
    }
    for (auto _ : state) {
        Position* p = positions.data();
        Velocity* v = velocities.data();
        const Acceleration* a = accelerations.data();
        for (std::size_t i = 0; i < n; ++i) {
            Accelerate(v[i], a[i]);
            Move(p[i], v[i]);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

constexpr int kBatch = 10000;

// Per-entity figures: the "per_entity" counter is the time of one entity.
void PerEntity(benchmark::State& state, int perIteration) {
    state.SetItemsProcessed(state.iterations() * perIteration);
    state.counters["per_entity"] = benchmark::Counter(
        double(state.iterations()) * perIteration, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Heap bytes per entity of a world holding a million entities with Position and Velocity (2 x 12 bytes),
// growth slack included: everything the world holds beyond an empty world, over the entity count.
double BytesPerEntityOfMillion() {
    constexpr int kMillion = 1000000;
    const long long before = liveHeapBytes.load();
    auto world = std::make_unique<kel::World>();
    const long long empty = liveHeapBytes.load();
    for (int i = 0; i < kMillion; ++i) CreateMover(*world, i);
    const long long full = liveHeapBytes.load();
    world.reset();
    benchmark::DoNotOptimize(before);
    return double(full - empty) / kMillion;
}

// --- Create2: kBatch entities with two components each, in a world whose slots and pools have grown
// (the batch before was destroyed, untimed). bytesPerEntity: the memory of a million such entities.
void BM_Create2(benchmark::State& state) {
    RegisterOnce();
    static const double bytesPerEntity = BytesPerEntityOfMillion();
    kel::World world;
    std::vector<kel::Entity> entities(kBatch);
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) entities[std::size_t(i)] = CreateMover(world, i);
        state.PauseTiming();
        for (auto& e : entities) e.Destroy();
        state.ResumeTiming();
    }
    PerEntity(state, kBatch);
    state.counters["bytesPerEntity"] = bytesPerEntity;
}

// The plain arrays' figure beside it: two 12-byte values per entity in two vectors of exact size.
void BM_Create2Baseline(benchmark::State& state) {
    std::vector<Position> positions;
    std::vector<Velocity> velocities;
    positions.reserve(kBatch);
    velocities.reserve(kBatch);
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            positions.push_back({float(i), 0, 0});
            velocities.push_back(StartVelocity(i));
        }
        benchmark::DoNotOptimize(positions.data());
        benchmark::DoNotOptimize(velocities.data());
        state.PauseTiming();
        positions.clear();
        velocities.clear();
        state.ResumeTiming();
    }
    PerEntity(state, kBatch);
    state.counters["bytesPerEntity"] = double(sizeof(Position) + sizeof(Velocity));
}

// --- Create2FreshWorld: the same into a new world of 64 slots, growth of every list included.
void BM_Create2FreshWorld(benchmark::State& state) {
    RegisterOnce();
    for (auto _ : state) {
        auto world = std::make_unique<kel::World>();
        for (int i = 0; i < kBatch; ++i) CreateMover(*world, i);
        benchmark::DoNotOptimize(world.get());
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    PerEntity(state, kBatch);
}

// The same growth in plain vectors that start empty: a slot per entity and the two values.
void BM_Create2FreshWorldBaseline(benchmark::State& state) {
    for (auto _ : state) {
        auto slots = std::make_unique<std::vector<int>>();
        auto positions = std::make_unique<std::vector<Position>>();
        auto velocities = std::make_unique<std::vector<Velocity>>();
        for (int i = 0; i < kBatch; ++i) {
            slots->push_back(i);
            positions->push_back({float(i), 0, 0});
            velocities->push_back(StartVelocity(i));
        }
        benchmark::DoNotOptimize(slots->data());
        benchmark::DoNotOptimize(positions->data());
        benchmark::DoNotOptimize(velocities->data());
        state.PauseTiming();
        slots.reset();
        positions.reset();
        velocities.reset();
        state.ResumeTiming();
    }
    PerEntity(state, kBatch);
}

// Plain tables for the add + remove baselines: entities as rows of one vector of structs per component
// set, a row index per entity, and the same swap-and-pop an archetype does.
struct PlainTables {
    struct Row2 {
        Position p;
        Velocity v;
        int entity;
    };
    struct Row3 {
        Position p;
        Velocity v;
        Marker m;
        int entity;
    };
    std::vector<Row2> without;
    std::vector<Row3> with;
    std::vector<int> rowOf;

    PlainTables() {
        without.reserve(kBatch);
        with.reserve(kBatch);
        for (int i = 0; i < kBatch; ++i) {
            without.push_back({{float(i), 0, 0}, StartVelocity(i), i});
            rowOf.push_back(i);
        }
    }
    template <class From>
    void RemoveRow(std::vector<From>& from, int r) {
        const int last = int(from.size()) - 1;
        if (r != last) {
            from[std::size_t(r)] = from.back();
            rowOf[std::size_t(from[std::size_t(r)].entity)] = r;
        }
        from.pop_back();
    }
    void Add(int e) {
        const int r = rowOf[std::size_t(e)];
        const Row2& row = without[std::size_t(r)];
        with.push_back({row.p, row.v, {1}, e});
        rowOf[std::size_t(e)] = int(with.size()) - 1;
        RemoveRow(without, r);
    }
    void Remove(int e) {
        const int r = rowOf[std::size_t(e)];
        const Row3& row = with[std::size_t(r)];
        without.push_back({row.p, row.v, e});
        rowOf[std::size_t(e)] = int(without.size()) - 1;
        RemoveRow(with, r);
    }
};

// --- DeferredAddRemove: one iteration adds Marker to every entity, the next removes it.
void BM_DeferredAddRemove(benchmark::State& state) {
    RegisterOnce();
    kel::World world;
    for (int i = 0; i < kBatch; ++i) CreateMover(world, i);
    for (auto _ : state) {
        kel::Q(world).For<Position>([](kel::Entity e, Position&) { e.AddComponent<Marker>({1}); });
        kel::Q(world).For<Marker>([](kel::Entity e, Marker&) { e.RemoveComponent<Marker>(); });
    }
    PerEntity(state, kBatch);
}

// The plain tables: a pass over the rows records the entities, then the records are played back.
void BM_DeferredAddRemoveBaseline(benchmark::State& state) {
    PlainTables tables;
    std::vector<int> records;
    records.reserve(kBatch);
    for (auto _ : state) {
        for (const auto& row : tables.without) records.push_back(row.entity);
        for (int e : records) tables.Add(e);
        records.clear();
        for (const auto& row : tables.with) records.push_back(row.entity);
        for (int e : records) tables.Remove(e);
        records.clear();
        benchmark::ClobberMemory();
    }
    PerEntity(state, kBatch);
}

// --- AddRemove: the same change made directly, outside any iteration.
void BM_AddRemove(benchmark::State& state) {
    RegisterOnce();
    kel::World world;
    std::vector<kel::Entity> entities;
    for (int i = 0; i < kBatch; ++i) entities.push_back(CreateMover(world, i));
    for (auto _ : state) {
        for (const kel::Entity& e : entities) e.AddComponent<Marker>({1});
        for (const kel::Entity& e : entities) e.RemoveComponent<Marker>();
    }
    PerEntity(state, kBatch);
}

// The plain tables, in entity order.
void BM_AddRemoveBaseline(benchmark::State& state) {
    PlainTables tables;
    for (auto _ : state) {
        for (int e = 0; e < kBatch; ++e) tables.Add(e);
        for (int e = 0; e < kBatch; ++e) tables.Remove(e);
        benchmark::ClobberMemory();
    }
    PerEntity(state, kBatch);
}

// --- Destroy: kBatch entities with two components, destroyed in creation order.
void BM_Destroy(benchmark::State& state) {
    RegisterOnce();
    kel::World world;
    std::vector<kel::Entity> entities(kBatch);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kBatch; ++i) entities[std::size_t(i)] = CreateMover(world, i);
        state.ResumeTiming();
        for (auto& e : entities) e.Destroy();
    }
    PerEntity(state, kBatch);
}

// --- ForOneEntity: the fixed cost of a filter and one For over a single entity.
void BM_ForOneEntity(benchmark::State& state) {
    RegisterOnce();
    kel::World world;
    world.CreateEntity().AddComponent<Position>({1, 2, 3});
    for (auto _ : state) {
        kel::Q(world).For<Position>([](Position& p) { p.x += kDt; });
        benchmark::ClobberMemory();
    }
}

// The same work without a world: one plain loop over a vector of one position, read through a pointer
// the compiler cannot see through.
void BM_ForOneEntityBaseline(benchmark::State& state) {
    std::vector<Position> positions{{1, 2, 3}};
    for (auto _ : state) {
        Position* p = positions.data();
        benchmark::DoNotOptimize(p);
        const std::size_t n = positions.size();
        for (std::size_t i = 0; i < n; ++i) p[i].x += kDt;
        benchmark::ClobberMemory();
    }
}

// --- ForEmptyWorld: the fixed cost of a filter and one For that finds nothing.
void BM_ForEmptyWorld(benchmark::State& state) {
    RegisterOnce();
    kel::World world;
    for (auto _ : state) {
        kel::Q(world).For<Position>([](Position& p) { p.x += kDt; });
        benchmark::ClobberMemory();
    }
}

void BM_ForEmptyWorldBaseline(benchmark::State& state) {
    std::vector<Position> positions;
    for (auto _ : state) {
        std::vector<Position>* list = &positions;
        benchmark::DoNotOptimize(list);
        for (Position& p : *list) p.x += kDt;
        benchmark::ClobberMemory();
    }
}

// --- Iterate2Fragmented: Iterate2 with the entities spread over 64 archetypes (Position, Velocity and six
// bits of extra types). Its baseline is not a plain array: it is the same For over the same count in one
// archetype (no extra types), so the ratio is the price of the spread alone. At 32,768 entities the pools
// sit in this core's L2 and the ratio shows the fixed cost per archetype; at 1,000,000 (24 MB of values)
// the pass streams from the shared L3 and memory, and the ratio follows the memory system.

void AddExtras(kel::Entity e, int bits) {
    if (bits & 1) e.AddComponent<Extra0>();
    if (bits & 2) e.AddComponent<Extra1>();
    if (bits & 4) e.AddComponent<Extra2>();
    if (bits & 8) e.AddComponent<Extra3>();
    if (bits & 16) e.AddComponent<Extra4>();
    if (bits & 32) e.AddComponent<Extra5>();
}

void RunIterate2Spread(benchmark::State& state, int archetypes) {
    RegisterOnce();
    kel::World world;
    const int n = int(state.range(0));
    // Archetype by archetype, as a level's entities arrive in groups of one kind.
    for (int a = 0; a < archetypes; ++a)
        for (int i = a; i < n; i += archetypes) AddExtras(CreateMover(world, i), a);
    for (auto _ : state) {
        kel::Q(world).For<Position, Velocity>([](Position& p, Velocity& v) { Move(p, v); });
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Iterate2Fragmented(benchmark::State& state) {
    RunIterate2Spread(state, 64);
}
void BM_Iterate2FragmentedBaseline(benchmark::State& state) {
    RunIterate2Spread(state, 1);
}

// With --benchmark_repetitions, the fastest repetition too: on a shared machine it is the figure least
// disturbed by other work.
double MinOf(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

}  // namespace

BENCHMARK(BM_Iterate1)->Arg(1000)->Arg(100000)->Arg(1000000)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_Iterate1Baseline)->Arg(1000)->Arg(100000)->Arg(1000000)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_Iterate2)->Arg(1000)->Arg(100000)->Arg(1000000)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_Iterate2Baseline)->Arg(1000)->Arg(100000)->Arg(1000000)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_Iterate2SoABaseline)->Arg(1000)->Arg(100000)->Arg(1000000)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_Iterate3)->Arg(1000)->Arg(100000)->Arg(1000000)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_Iterate3Baseline)->Arg(1000)->Arg(100000)->Arg(1000000)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_Iterate3SoABaseline)->Arg(1000)->Arg(100000)->Arg(1000000)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_Iterate2Fragmented)->Arg(32768)->Arg(1000000)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_Iterate2FragmentedBaseline)->Arg(32768)->Arg(1000000)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_Create2)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_Create2Baseline)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_Create2FreshWorld)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_Create2FreshWorldBaseline)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_DeferredAddRemove)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_DeferredAddRemoveBaseline)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_AddRemove)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_AddRemoveBaseline)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_Destroy)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_ForOneEntity)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_ForOneEntityBaseline)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_ForEmptyWorld)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_ForEmptyWorldBaseline)->ComputeStatistics("min", MinOf);

BENCHMARK_MAIN();
