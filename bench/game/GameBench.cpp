// One null-mode frame of a board whose dogs all walk, beside a plain loop doing the dogs' per-frame maths.
//
// Where a frame's memory traffic goes, per walking dog (callgrind --cache-sim=yes --LL=524288,8,64
// --toggle-collect='*MeasuredFrame*', 1,000 dogs, the frames the benchmark measures; data cache lines
// missed in a 32 KiB L1, about the lines a dog touches): about 109 lines and 6,500 instructions (143 and
// 7,100 before the changes named here). The step inside Bullet takes 43 (64 before: bodies that touch
// nothing skip the solver's copy of every body into its own records and back, and the predictive-contact
// pass, which finds nothing without continuous collision, is gone; what is left is Bullet's own passes over
// the bodies: damping and prediction, bounds, islands, integration, activation). Pushing transforms into it
// 11 and reading bodies back 7 (23 before: colliders keep their body instead of looking it up twice). The
// two animators 27 (their state, the child list, about ten child transforms written). The dog systems 17
// (23 before: a walking dog reaches its body and animators by pointer, not through the object table).
// A pooled transform fills whole cache lines with its pose in the last one, so every pose read or write is
// one line.
// Bullet's blocks and the world's records come from a pool in creation order (engine/BlockPool.h) and
// transforms from slabs of their own, so what one dog touches lies in a few pages rather than across all
// of its objects' memory.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "ecs/World.h"
#include "ecs_bridge/EntityAccessors.h"
#include "engine/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/dogs/DogComponents.h"
#include "game/host/GameHost.h"
#include "game/level/LevelController.h"

namespace {

// A square board of n dogs in lanes 1.5 apart, all facing +Z, crawling so they stay in view.
std::filesystem::path WriteBoard(int n) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    const float extent = side * 1.5f;
    nlohmann::json objects = nlohmann::json::array();
    objects.push_back(
        {{"id", 1},
         {"name", "Main Camera"},
         {"tag", "MainCamera"},
         {"transform", {{"position", {0, extent * 2.2f + 10, -extent * 0.8f}}, {"euler", {70, 0, 0}}}},
         {"components", {{{"type", "Camera"}, {"fieldOfView", 50}, {"farClipPlane", 5000}}}}});
    objects.push_back({{"id", 2}, {"name", "Level"}, {"template", "templates/level_base.json"}});
    for (int i = 0; i < n; ++i) {
        const float x = (i % side - side / 2) * 1.5f;
        const float z = (i / side - side / 2) * 1.5f;
        objects.push_back(
            {{"id", 10 + i},
             {"name", "Dog"},
             {"template", "templates/dog.json"},
             {"transform", {{"position", {x, 0, z}}}},
             {"overrides",
              {{"MoveSerialized",
                {{"component", {{"DogMaterial", i % 4}, {"minspeed", 0.01}, {"maxspeed", 0.01}}}}}}}});
    }
    auto path =
        std::filesystem::temp_directory_path() / ("pawpath_bench_board_" + std::to_string(n) + ".json");
    std::ofstream(path) << nlohmann::json{{"name", "BenchBoard"}, {"objects", objects}}.dump();
    return path;
}

struct Board {
    engine::Input input;
    std::unique_ptr<game::GameHost> host;
    std::filesystem::path dataDir;

    explicit Board(int n) {
        dataDir = std::filesystem::temp_directory_path() / "pawpath_bench_data";
        game::GameHost::Options options;
        options.config.contentRoot = std::string(PAWPATH_SOURCE_DIR) + "/content";
        options.config.dataDir = dataDir;
        options.config.deterministic = true;
        options.config.headless = true;
        host = std::make_unique<game::GameHost>(options, input);
        host->LoadScene(WriteBoard(n).string());
        host->RunFrame();
        // Every dog gets the tap's effect at once.
        kel::Q(*host->Controller()->world).For<game::MoveComp>([](kel::Entity e, game::MoveComp& m) {
            e.AddComponent<game::StartMoveComp>({1, 0.0f});
            m.speed = m.minspeed;
            if (engine::GameObject* go = kel::GetGameObject(e))
                go->GetComponent<engine::Rigidbody>()->SetIsKinematic(false);
        });
        // Past the cross-fade into walking (under 20 frames), so every measured frame is a steady one.
        host->RunFrames(30);
    }
    int Walking() {
        int count = 0;
        kel::Q(*host->Controller()->world).For<game::DogMoveComp>([&](game::DogMoveComp&) { ++count; });
        return count;
    }
};

// Out of line so a profiler can collect the measured frames alone (callgrind --toggle-collect=MeasuredFrame).
[[gnu::noinline]] void MeasuredFrame(Board& board) {
    board.host->RunFrame();
}

void FrameDogs(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)));
    for (auto _ : state) MeasuredFrame(board);
    state.counters["walking"] = board.Walking();
}

// The dogs' own per-frame maths over plain arrays: speed, velocity, line projection, screen test.
void FrameDogsBaseline(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    struct Dog {
        glm::vec3 pos, start, dir, vel;
        float speed;
    };
    std::vector<Dog> dogs(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        dogs[static_cast<std::size_t>(i)] = {{i * 1.5f, 0, 0}, {i * 1.5f, 0, 0}, {0, 0, 1}, {}, 0.01f};
    const glm::mat4 viewProj = glm::perspective(glm::radians(50.0f), 540.0f / 960.0f, 0.3f, 5000.0f) *
                               glm::lookAt(glm::vec3(0, 80, -30), glm::vec3(0), glm::vec3(0, 1, 0));
    int removed = 0;
    for (auto _ : state) {
        for (Dog& d : dogs) {
            d.speed = std::min(d.speed + 14.0f / 60.0f, 0.01f);
            d.vel = d.speed * d.dir;
            d.pos += d.vel / 60.0f;
            const glm::vec3 rel = d.pos - d.start;
            d.pos = d.start + glm::dot(rel, d.dir) * d.dir;
            const glm::vec4 clip = viewProj * glm::vec4(d.pos, 1.0f);
            const float sx = (clip.x / clip.w * 0.5f + 0.5f) * 540.0f,
                        sy = (clip.y / clip.w * 0.5f + 0.5f) * 960.0f;
            removed += (sy > 1056.0f || sy < -0.1f || sx < -0.15f || sx > 621.0f) ? 1 : 0;
        }
        benchmark::DoNotOptimize(dogs.data());
    }
    benchmark::DoNotOptimize(removed);
}

void BM_Frame100Dogs(benchmark::State& s) {
    FrameDogs(s);
}
void BM_Frame100DogsBaseline(benchmark::State& s) {
    FrameDogsBaseline(s);
}
void BM_Frame1000Dogs(benchmark::State& s) {
    FrameDogs(s);
}
void BM_Frame1000DogsBaseline(benchmark::State& s) {
    FrameDogsBaseline(s);
}

}  // namespace

BENCHMARK(BM_Frame100Dogs)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame100DogsBaseline)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame1000Dogs)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame1000DogsBaseline)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
