// Each ECS benchmark beside a plain array of structs doing the same arithmetic (the ...Baseline twins).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "ecs/ComponentIdManager.h"
#include "ecs/World.h"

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

constexpr float kDt = 1.0f / 60.0f;

void RegisterOnce() {
    static const bool registered = [] {
        kel::ComponentIdManager::logSink = nullptr;
        kel::ComponentIdManager::Register<kel::TagComp, Position, Velocity, Acceleration, Marker>();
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

constexpr int kBatch = 10000;

// Per-entity figures: the "per_entity" counter is the time of one entity.
void PerEntity(benchmark::State& state, int perIteration) {
    state.SetItemsProcessed(state.iterations() * perIteration);
    state.counters["per_entity"] = benchmark::Counter(
        double(state.iterations()) * perIteration, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// --- Create2: kBatch entities with two components each, in a world whose slots and pools have grown
// (the batch before was destroyed, untimed).
void BM_Create2(benchmark::State& state) {
    RegisterOnce();
    kel::World world;
    std::vector<kel::Entity> entities(kBatch);
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) entities[std::size_t(i)] = CreateMover(world, i);
        state.PauseTiming();
        for (auto& e : entities) e.Destroy();
        state.ResumeTiming();
    }
    PerEntity(state, kBatch);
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
BENCHMARK(BM_Iterate3)->Arg(1000)->Arg(100000)->Arg(1000000)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_Iterate3Baseline)->Arg(1000)->Arg(100000)->Arg(1000000)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_Create2)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_Create2FreshWorld)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_DeferredAddRemove)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_Destroy)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_ForOneEntity)->ComputeStatistics("min", MinOf);

BENCHMARK_MAIN();
