// Offscreen frame cost: a board of 200 lit objects with 50 quads and texts on top, beside an empty frame
// (clear and swap only) measured the same way in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace {

struct Context {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
};

Context& Shared() {
    static Context c = [] {
        Context ctx;
        ctx.window = std::make_unique<engine::Window>(engine::WindowSettings{engine::RunMode::Offscreen});
        ctx.renderer = std::make_unique<engine::Renderer>(*ctx.window);
        return ctx;
    }();
    return c;
}

struct Board {
    std::vector<glm::mat4> models;
    std::vector<engine::Material> materials;
    std::vector<std::shared_ptr<const engine::Mesh>> meshes;
    std::vector<std::string> labels;
    engine::Camera camera;

    Board() {
        const engine::PrimitiveType kinds[] = {engine::PrimitiveType::Cube, engine::PrimitiveType::Sphere,
                                               engine::PrimitiveType::Capsule,
                                               engine::PrimitiveType::Cylinder};
        for (int i = 0; i < 200; ++i) {
            int x = i % 10, z = i / 10;
            models.push_back(glm::translate(glm::mat4(1.0f), glm::vec3(x - 4.5f, 0.0f, z - 9.5f)) *
                             glm::scale(glm::mat4(1.0f), glm::vec3(0.6f)));
            engine::Material m;
            m.color = glm::vec4(0.3f + 0.07f * static_cast<float>(x), 0.5f,
                                0.2f + 0.04f * static_cast<float>(z), 1.0f);
            materials.push_back(m);
            meshes.push_back(engine::GetPrimitiveMesh(kinds[i % 4]));
        }
        for (int i = 0; i < 20; ++i) labels.push_back("Level " + std::to_string(i + 1));
        camera.SetPose({0, 14, -16}, glm::quat(glm::radians(glm::vec3(45, 0, 0))));
        camera.fieldOfView = 40.0f;
    }
};

void BM_RenderFrame200(benchmark::State& state) {
    Context& ctx = Shared();
    if (!ctx.renderer->active()) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    Board board;
    engine::Renderer& r = *ctx.renderer;
    for (auto _ : state) {
        r.BeginFrame();
        for (size_t i = 0; i < board.models.size(); ++i)
            r.Submit(*board.meshes[i], board.models[i], board.materials[i]);
        r.DrawScene(board.camera);
        // 30 panels and 20 texts.
        for (int i = 0; i < 30; ++i)
            r.DrawRect({10.0f + static_cast<float>(i % 5) * 100.0f, 10.0f + static_cast<float>(i / 5) * 40.0f,
                        90, 30},
                       {0.1f, 0.1f, 0.1f, 0.8f});
        for (int i = 0; i < 20; ++i)
            r.DrawText(board.labels[static_cast<size_t>(i)],
                       {10.0f + static_cast<float>(i % 4) * 130.0f,
                        700.0f + static_cast<float>(i / 4) * 40.0f, 120, 36},
                       20, {1, 1, 1, 1}, engine::TextAnchor::MiddleCenter);
        r.EndFrame();
        r.Present();
        r.Finish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = r.stats().drawCalls;
}
BENCHMARK(BM_RenderFrame200)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderFrame200Baseline(benchmark::State& state) {
    Context& ctx = Shared();
    if (!ctx.renderer->active()) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    engine::Renderer& r = *ctx.renderer;
    for (auto _ : state) {
        r.BeginFrame();
        r.EndFrame();
        r.Present();
        r.Finish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderFrame200Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
