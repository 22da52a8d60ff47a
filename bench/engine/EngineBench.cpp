#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Lifecycle.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"

using namespace engine;

namespace {

struct Health : Component {
    int hp = 10;
    float regen = 0.5f;
};
struct Mover : Component {
    glm::vec3 velocity{0};
    float speed = 1;
    void Update() override { velocity *= 0.99f; }
};
struct Marker : Component {
    static constexpr int kExecutionOrder = -1000;
    static inline int awake = 0;
    void Awake() override { ++awake; }
};
struct Linker : Component {
    Ref<GameObject> target;
    Ref<Mover> mover;
};
struct Label : Component {
    std::string text;
    glm::vec4 color{1};
};

void Register() {
    RegisterComponent<Health>("Health").Field("hp", &Health::hp).Field("regen", &Health::regen);
    RegisterComponent<Mover>("Mover").Field("velocity", &Mover::velocity).Field("speed", &Mover::speed);
    RegisterComponent<Marker>("Marker");
    RegisterComponent<Linker>("Linker").Field("target", &Linker::target).Field("mover", &Linker::mover);
    RegisterComponent<Label>("Label").Field("text", &Label::text).Field("color", &Label::color);
}

EngineConfig Config() {
    EngineConfig c;
    c.deterministic = true;
    c.headless = true;
    c.loadProjectSettings = false;
    c.dataDir = "/nonexistent-pawpath-bench";
    return c;
}

// Object i has id i * idStep; each references itself and most have the previous object as parent.
std::string SceneText(int objects, std::int64_t idStep = 1) {
    std::string s = R"({"objects": [)";
    for (int i = 1; i <= objects; ++i) {
        if (i > 1) s += ",";
        const std::string id = std::to_string(i * idStep);
        const int parent = i > 1 && i % 4 != 1 ? i - 1 : 0;
        s += R"({"id": )" + id + R"(, "name": "obj)" + std::to_string(i) + "\"";
        if (parent) s += R"(, "parent": )" + std::to_string(parent * idStep);
        s += R"(, "transform": {"position": [1, 2, 3], "euler": [0, 90, 0]}, "components": [)"
             R"({"type": "Marker"}, {"type": "Health", "hp": 5}, {"type": "Mover", "speed": 2},)"
             R"({"type": "Linker", "target": {"ref": )" +
             id + R"(}, "mover": {"ref": )" + id +
             R"(, "component": "Mover"}}, {"type": "Label", "text": "dog", "color": [1, 0, 0, 1]}]})";
    }
    return s + "]}";
}

// Load and wake a scene of `objects` objects with five components each (the previous copy is destroyed by
// it).
void LoadScene(benchmark::State& state, int objects, std::int64_t idStep) {
    Log::SetStderrEnabled(false);
    Register();
    Engine engine(Config());
    const std::string text = SceneText(objects, idStep);
    for (auto _ : state) {
        engine.GetSceneManager().LoadNowFromText(text, "bench.json");
        benchmark::DoNotOptimize(SceneManager::GetActiveScene().ObjectCount());
    }
    state.SetItemsProcessed(state.iterations() * objects);
}
void BM_LoadScene1000(benchmark::State& state) {
    LoadScene(state, 1000, 1);
}
BENCHMARK(BM_LoadScene1000)->Unit(benchmark::kMillisecond);

// For context: parsing the same text into a JSON document, which most of a load is.
void BM_LoadScene1000ParseOnly(benchmark::State& state) {
    const std::string text = SceneText(1000);
    for (auto _ : state) {
        Json doc = Json::parse(text);
        benchmark::DoNotOptimize(doc.size());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_LoadScene1000ParseOnly)->Unit(benchmark::kMillisecond);

// Ids 1..5000, then ids a file may choose so that they all share one bucket of a std::hash-keyed table sized
// for the scene (multiples of its bucket count): the second must stay about as fast as the first.
void BM_LoadScene5000(benchmark::State& state) {
    LoadScene(state, 5000, 1);
}
BENCHMARK(BM_LoadScene5000)->Unit(benchmark::kMillisecond);
void BM_LoadScene5000CollidingIds(benchmark::State& state) {
    std::unordered_map<std::int64_t, std::size_t> sized;
    sized.reserve(5000);
    LoadScene(state, 5000, static_cast<std::int64_t>(sized.bucket_count()));
}
BENCHMARK(BM_LoadScene5000CollidingIds)->Unit(benchmark::kMillisecond);

// Baseline: the same number of plain heap objects (object, transform, five components per object), made and
// freed.
struct Plain {
    virtual ~Plain() = default;
    char payload[96];
};
void BM_LoadScene1000Baseline(benchmark::State& state) {
    std::vector<std::unique_ptr<Plain>> objects;
    objects.reserve(7000);
    for (auto _ : state) {
        objects.clear();
        for (int i = 0; i < 7000; ++i) objects.push_back(std::make_unique<Plain>());
        benchmark::DoNotOptimize(objects.data());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_LoadScene1000Baseline)->Unit(benchmark::kMillisecond);

// Clone a five-object template 10,000 times (every clone wakes), then destroy them all at the frame's end.
void BM_Clone10000(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    Register();
    Engine engine(Config());
    engine.GetSceneManager().LoadNowFromText(R"({"objects": [
      {"id": 1, "name": "Dog", "components": [{"type": "Marker"}, {"type": "Linker", "target": {"ref": 2}, "mover": {"ref": 3, "component": "Mover"}}]},
      {"id": 2, "name": "Body", "parent": 1, "components": [{"type": "Health"}]},
      {"id": 3, "name": "Legs", "parent": 2, "components": [{"type": "Mover"}]},
      {"id": 4, "name": "Head", "parent": 2, "components": [{"type": "Label", "text": "woof"}]},
      {"id": 5, "name": "Tail", "parent": 1}]})",
                                             "template.json");
    GameObject& tmpl = *GameObject::Find("Dog");
    tmpl.SetActive(false);  // the template itself stays out of the way; clones of it are activated below
    std::vector<GameObject*> clones;
    clones.reserve(10000);
    for (auto _ : state) {
        clones.clear();
        for (int i = 0; i < 10000; ++i) {
            GameObject& c = Instantiate(tmpl, glm::vec3(static_cast<float>(i), 0, 0), glm::quat(1, 0, 0, 0));
            c.SetActive(true);
            clones.push_back(&c);
        }
        state.PauseTiming();
        for (GameObject* c : clones) Destroy(*c);
        engine.GetLifecycle().FlushDestroyed();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Clone10000)->Unit(benchmark::kMillisecond);

// Baseline: 10,000 times the plain allocations of one clone (five objects, five transforms, five components).
void BM_Clone10000Baseline(benchmark::State& state) {
    std::vector<std::unique_ptr<Plain>> objects;
    objects.reserve(150000);
    for (auto _ : state) {
        for (int i = 0; i < 150000; ++i) objects.push_back(std::make_unique<Plain>());
        benchmark::DoNotOptimize(objects.data());
        state.PauseTiming();
        objects.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Clone10000Baseline)->Unit(benchmark::kMillisecond);

// One steady-state frame over 10,000 components with Update.
void BM_Frame10000(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    Register();
    Engine engine(Config());
    for (int i = 0; i < 10000; ++i) GameObject::Create("m").AddComponent<Mover>();
    engine.RunFrame();
    for (auto _ : state) engine.RunFrame();
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Frame10000)->Unit(benchmark::kMicrosecond);

// Baseline: the same virtual calls over a plain array of pointers.
void BM_Frame10000Baseline(benchmark::State& state) {
    std::vector<std::unique_ptr<Mover>> movers;
    for (int i = 0; i < 10000; ++i) movers.push_back(std::make_unique<Mover>());
    for (auto _ : state)
        for (auto& m : movers) m->Update();
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Frame10000Baseline)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
