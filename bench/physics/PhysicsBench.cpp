#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/PhysicsWorld.h"

namespace {

using engine::PhysicsWorld;
using engine::Pose;

constexpr int kBodies = 1000;
constexpr float kHalf = 0.25f;

glm::vec3 GridSpot(int i) {
    return {float(i % 40) * 0.6f - 12.0f, kHalf, float(i / 40) * 0.6f - 7.5f};
}

// One physics step with 1,000 dynamic boxes resting on a floor, kept awake so that every step does the
// full work.
void BM_Step1000Bodies(benchmark::State& state) {
    PhysicsWorld world;
    world.CreateCollider({engine::BoxShape{{30, 0.5f, 30}}}, Pose{{0, -0.5f, 0}});
    for (int i = 0; i < kBodies; ++i) {
        engine::BodyDesc d;
        d.pose.position = GridSpot(i);
        d.canSleep = false;
        world.CreateCollider({engine::BoxShape{glm::vec3(kHalf)}}, world.CreateBody(d), Pose{});
    }
    for (int i = 0; i < 50; ++i) world.Step();  // settle the contacts
    for (auto _ : state) world.Step();
    state.SetItemsProcessed(state.iterations() * kBodies);
}
BENCHMARK(BM_Step1000Bodies)->Unit(benchmark::kMicrosecond);

// The same bodies integrated by a plain loop: gravity, then a floor clamp.
void BM_Step1000BodiesBaseline(benchmark::State& state) {
    std::vector<glm::vec3> position(kBodies), velocity(kBodies, glm::vec3(0.0f));
    for (int i = 0; i < kBodies; ++i) position[i] = GridSpot(i);
    const glm::vec3 g(0, -9.81f, 0);
    for (auto _ : state) {
        for (int i = 0; i < kBodies; ++i) {
            velocity[i] += g * engine::kFixedStep;
            position[i] += velocity[i] * engine::kFixedStep;
            if (position[i].y < kHalf) {
                position[i].y = kHalf;
                velocity[i].y = 0;
            }
        }
        benchmark::DoNotOptimize(position.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBodies);
}
BENCHMARK(BM_Step1000BodiesBaseline)->Unit(benchmark::kMicrosecond);

constexpr int kCasts = 10000;
constexpr float kBoxHalf = 0.4f;
constexpr float kRadius = 0.15f;
const glm::vec3 kCamera(0, 14, -6);

glm::vec3 BoardBox(int i) {
    return {float(i % 10) - 4.5f, 0.0f, float(i / 10) - 4.5f};
}

// Tap-like casts: from the camera towards points spread over the board.
std::vector<glm::vec3> CastDirections() {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> spread(-6.0f, 6.0f);
    std::vector<glm::vec3> dirs(kCasts);
    for (glm::vec3& d : dirs) d = glm::normalize(glm::vec3(spread(rng), 0.0f, spread(rng)) - kCamera);
    return dirs;
}

// 10,000 sphere casts returning every hit, into a board of 100 boxes.
void BM_SphereCast10000(benchmark::State& state) {
    PhysicsWorld world;
    for (int i = 0; i < 100; ++i)
        world.CreateCollider({engine::BoxShape{glm::vec3(kBoxHalf)}}, Pose{BoardBox(i)});
    const std::vector<glm::vec3> dirs = CastDirections();
    std::vector<engine::PhysicsHit> hits;
    std::size_t total = 0;
    for (auto _ : state) {
        for (const glm::vec3& d : dirs) {
            world.SphereCastAll(kCamera, kRadius, d, 100.0f, engine::kAllLayers, hits);
            total += hits.size();
        }
    }
    state.SetItemsProcessed(state.iterations() * kCasts);
    // The hit count is reported, so the casts cannot be optimised away.
    state.counters["hitsPerCast"] = double(total) / double(state.iterations() * kCasts);
}
BENCHMARK(BM_SphereCast10000)->Unit(benchmark::kMillisecond);

// The same casts as a plain loop: each box grown by the radius, slab test, hits sorted by distance.
void BM_SphereCast10000Baseline(benchmark::State& state) {
    std::array<glm::vec3, 100> centers;
    for (int i = 0; i < 100; ++i) centers[i] = BoardBox(i);
    const std::vector<glm::vec3> dirs = CastDirections();
    std::vector<std::pair<float, int>> hits;
    hits.reserve(100);
    std::size_t total = 0;
    const glm::vec3 half(kBoxHalf + kRadius);
    for (auto _ : state) {
        for (const glm::vec3& d : dirs) {
            hits.clear();
            const glm::vec3 inv = 1.0f / d;
            for (int b = 0; b < 100; ++b) {
                const glm::vec3 t0 = (centers[b] - half - kCamera) * inv;
                const glm::vec3 t1 = (centers[b] + half - kCamera) * inv;
                const glm::vec3 lo = glm::min(t0, t1), hi = glm::max(t0, t1);
                const float enter = std::max({lo.x, lo.y, lo.z, 0.0f});
                const float exit = std::min({hi.x, hi.y, hi.z, 100.0f});
                if (enter <= exit) hits.emplace_back(enter, b);
            }
            std::sort(hits.begin(), hits.end());
            total += hits.size();
        }
    }
    state.SetItemsProcessed(state.iterations() * kCasts);
    // The hit count is reported, so the casts cannot be optimised away.
    state.counters["hitsPerCast"] = double(total) / double(state.iterations() * kCasts);
}
BENCHMARK(BM_SphereCast10000Baseline)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
