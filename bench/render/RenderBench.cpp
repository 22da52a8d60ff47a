// Offscreen frame cost. BM_RenderFrame200 is a whole engine frame of the platform set-up: 200 lit scene
// objects and an overlay canvas of 50 widgets (30 images, 20 texts). Beside it, in the same run: the same
// picture drawn by direct renderer calls (multisampled, and with one sample), an engine frame of an empty
// scene, and an empty frame (clear and swap only). BM_RenderLargestBoard plays the shipped level with the
// most objects (read from the level list at run time) through the game, beside BM_RenderLargestBoardBaseline,
// an empty frame.
//
// Where the board's frame goes on llvmpipe pinned to one core (the rasteriser then runs in the calling
// thread): nearly all of it is rasterising and shading at 4 samples; the game's own work is a few per cent.
// What cut it was fewer pixels and triangles, not fewer calls: back faces of the closed primitives skipped,
// and the eyes and noses (spheres a few pixels across) drawn with the sphere's coarse stand-in.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFields.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/widgets/WidgetComponents.h"
#include "game/host/GameHost.h"

namespace {

// One GL context for the whole run: the platform's. The direct-renderer benchmarks draw through its renderer
// without running engine frames.
std::unique_ptr<engine::Platform> g_platform;

engine::Platform& Shared() {
    if (!g_platform) {
        engine::PlatformOptions o;
        o.mode = engine::RunMode::Offscreen;
        o.audio = false;
        o.immediateGui = false;
        o.engine.deterministic = true;
        o.engine.dataDir = std::filesystem::temp_directory_path() / "pawpath_bench_render";
        g_platform = std::make_unique<engine::Platform>(o);
    }
    return *g_platform;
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

// The picture at the renderer's default anti-aliasing, or at `samples` per pixel.
void DrawBoardFrames(benchmark::State& state, int samples) {
    engine::Renderer& r = Shared().GetRenderer();
    if (!r.IsActive()) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    const int before = r.GetSamples();
    if (samples > 0) r.SetSamples(samples);
    Board board;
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
    state.counters["drawCalls"] = r.GetStats().drawCalls;
    state.counters["samples"] = r.GetEffectiveSamples();
    r.SetSamples(before);
}

void BM_RenderFrame200Renderer(benchmark::State& state) {
    DrawBoardFrames(state, 0);
}
BENCHMARK(BM_RenderFrame200Renderer)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same without multisampling (the PowerVR rule's setting): what anti-aliasing costs.
void BM_RenderFrame200RendererOneSample(benchmark::State& state) {
    DrawBoardFrames(state, 1);
}
BENCHMARK(BM_RenderFrame200RendererOneSample)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderFrame200Baseline(benchmark::State& state) {
    engine::Renderer& r = Shared().GetRenderer();
    if (!r.IsActive()) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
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

// The board of BM_RenderFrame200Renderer as scene objects: a camera, a light, 200 mesh renderers, and a
// canvas of 30 rounded panels and 20 labels.
void BuildBoardScene(bool withContent) {
    const auto empty = std::filesystem::temp_directory_path() / "pawpath_bench_empty_scene.json";
    std::ofstream(empty) << R"({"objects": []})";
    engine::SceneManager::LoadScene(empty.string());
    engine::GameObject& cam = engine::GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPosition({0, 14, -16});
    cam.GetTransform().SetRotation(glm::quat(glm::radians(glm::vec3(45, 0, 0))));
    cam.AddComponent<engine::CameraComponent>().fieldOfView = 40.0f;
    engine::GameObject& sun = engine::GameObject::Create("Sun");
    sun.GetTransform().SetRotation(glm::quat(glm::radians(glm::vec3(50, 30, 0))));
    sun.AddComponent<engine::Light>();
    if (!withContent) return;
    const engine::PrimitiveType kinds[] = {engine::PrimitiveType::Cube, engine::PrimitiveType::Sphere,
                                           engine::PrimitiveType::Capsule, engine::PrimitiveType::Cylinder};
    for (int i = 0; i < 200; ++i) {
        const int x = i % 10, z = i / 10;
        engine::GameObject& go = engine::GameObject::Create("Piece");
        go.GetTransform().SetPosition({static_cast<float>(x) - 4.5f, 0.0f, static_cast<float>(z) - 9.5f});
        go.GetTransform().SetLocalScale(glm::vec3(0.6f));
        auto& mr = go.AddComponent<engine::MeshRenderer>();
        mr.mesh = engine::SharedPrimitiveMesh(kinds[i % 4]);
        mr.material.color = {0.3f + 0.07f * static_cast<float>(x), 0.5f, 0.2f + 0.04f * static_cast<float>(z),
                             1.0f};
    }
    engine::GameObject& canvas =
        engine::GameObject::Create("Canvas", engine::TypeOf<engine::RectTransform>());
    canvas.AddComponent<engine::CanvasComponent>();
    auto& scaler = canvas.AddComponent<engine::CanvasScalerComponent>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {540, 960};
    for (int i = 0; i < 50; ++i) {
        engine::GameObject& w = engine::GameObject::Create("Widget", engine::TypeOf<engine::RectTransform>());
        w.GetTransform().SetParent(&canvas.GetTransform(), false);
        auto& rt = static_cast<engine::RectTransform&>(w.GetTransform());
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        if (i < 30) {
            rt.sizeDelta = {90, 30};
            rt.anchoredPosition = {10.0f + static_cast<float>(i % 5) * 100.0f,
                                   10.0f + static_cast<float>(i / 5) * 40.0f};
            auto& img = w.AddComponent<engine::ImageComponent>();
            img.color = {0.1f, 0.1f, 0.1f, 0.8f};
            img.shape = engine::ImageShape::RoundedRectangle;
        } else {
            const int j = i - 30;
            rt.sizeDelta = {120, 36};
            rt.anchoredPosition = {10.0f + static_cast<float>(j % 4) * 130.0f,
                                   700.0f + static_cast<float>(j / 4) * 40.0f};
            auto& text = w.AddComponent<engine::TextComponent>();
            text.text = "Level " + std::to_string(j + 1);
            text.fontSize = 20.0f;
        }
    }
}

void RunEngineFrames(benchmark::State& state, bool withContent) {
    engine::Platform& p = Shared();
    if (!p.GetRenderer().IsActive()) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    BuildBoardScene(withContent);
    p.GetEngine().Run(3);  // warm: uploads, text textures, layout
    for (auto _ : state) {
        p.GetEngine().RunFrame();
        p.GetRenderer().Finish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = p.GetRenderer().GetStats().drawCalls;
}

void BM_RenderFrame200(benchmark::State& state) {
    RunEngineFrames(state, true);
}
BENCHMARK(BM_RenderFrame200)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderFrame200EmptyScene(benchmark::State& state) {
    RunEngineFrames(state, false);
}
BENCHMARK(BM_RenderFrame200EmptyScene)->Unit(benchmark::kMillisecond)->UseRealTime();

// The level in the shipped list with the most scene objects (its dogs), as a path under content/.
std::string LargestShippedLevel() {
    const std::filesystem::path content = std::filesystem::path(PAWPATH_SOURCE_DIR) / "content";
    std::ifstream listFile(content / "levels/levels.json");
    const nlohmann::json list = nlohmann::json::parse(listFile, nullptr, false);
    std::string best;
    std::size_t most = 0;
    if (list.is_discarded() || !list.contains("levels")) return best;
    for (const auto& entry : list["levels"]) {
        if (!entry.is_string()) continue;
        std::ifstream levelFile(content / entry.get<std::string>());
        const nlohmann::json level = nlohmann::json::parse(levelFile, nullptr, false);
        if (level.is_discarded() || !level.contains("objects")) continue;
        if (level["objects"].size() > most) {
            most = level["objects"].size();
            best = (content / entry.get<std::string>()).string();
        }
    }
    return best;
}

void BM_RenderLargestBoard(benchmark::State& state) {
    engine::Platform& p = Shared();
    if (!p.GetRenderer().IsActive()) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    const std::string level = LargestShippedLevel();
    if (level.empty()) {
        state.SkipWithError("no level list under content/levels");
        return;
    }
    game::GameHost host(p.GetEngine(), p.GetInput(), false, &p.GetRenderer());
    host.LoadScene(level);
    host.RunFrames(5);  // warm: uploads, first layout
    for (auto _ : state) {
        host.RunFrame();
        p.GetRenderer().Finish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = p.GetRenderer().GetStats().drawCalls;
    state.counters["triangles"] = p.GetRenderer().GetStats().triangles;
    state.SetLabel(std::filesystem::path(level).filename().string());
}
BENCHMARK(BM_RenderLargestBoard)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderLargestBoardBaseline(benchmark::State& state) {
    BM_RenderFrame200Baseline(state);
}
BENCHMARK(BM_RenderLargestBoardBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_platform.reset();  // the engine and its GL context go before the process's static objects
    return 0;
}
