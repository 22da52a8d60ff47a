// libFuzzer target: scene text -> loader -> one frame. Any input must either load or fail with LoadError;
// crashes, leaks, sanitizer reports and other exceptions are findings.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/LoadError.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"

namespace {

struct Record {
    int a = 0;
    float b = 0;
    engine::Ref<engine::GameObject> who;
    std::vector<std::string> names;
};
void Describe(engine::FieldTable<Record>& t) {
    t.Add("a", &Record::a).Add("b", &Record::b).Add("who", &Record::who).Add("names", &Record::names);
}

struct Probe : engine::Component {
    static constexpr int kExecutionOrder = -1000;
    bool flag = false;
    std::int16_t small = 0;
    unsigned count = 0;
    double value = 0;
    std::string text;
    glm::vec2 v2{0};
    glm::vec3 v3{0};
    glm::vec4 v4{0};
    glm::quat q{1, 0, 0, 0};
    engine::Ref<engine::GameObject> target;
    engine::Ref<Probe> peer;
    engine::Ref<engine::Transform> anchor;
    std::vector<engine::Ref<engine::GameObject>> list;
    Record record;
    std::vector<Record> records;
    void Awake() override {
        if (flag) GetGameObject().SetActive(false);
    }
    void Update() override {
        if (count % 3 == 1) engine::Destroy(GetGameObject());
        if (count % 3 == 2 && target) engine::Instantiate(*target);
    }
};

void Register() {
    engine::RegisterComponent<Probe>("Probe")
        .Field("flag", &Probe::flag)
        .Field("small", &Probe::small)
        .Field("count", &Probe::count)
        .Field("value", &Probe::value)
        .Field("text", &Probe::text)
        .Field("v2", &Probe::v2)
        .Field("v3", &Probe::v3)
        .Field("v4", &Probe::v4)
        .Field("q", &Probe::q)
        .Field("target", &Probe::target)
        .Field("peer", &Probe::peer)
        .Field("anchor", &Probe::anchor)
        .Field("list", &Probe::list)
        .Field("record", &Probe::record)
        .Field("records", &Probe::records);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool once = [] {
        engine::Log::SetStderrEnabled(false);
        Register();
        return true;
    }();
    (void)once;
    engine::EngineConfig config;
    config.deterministic = true;
    config.headless = true;
    config.dataDir = "/nonexistent-pawpath-fuzz";
    // Templates made of Probe components, so that instances, overrides and child changes get past the
    // component look-up (the game's own templates use components this target does not register).
    config.contentRoot = PAWPATH_FUZZ_CONTENT_DIR;
    engine::Engine e(config);
    try {
        e.GetSceneManager().LoadNowFromText(std::string_view(reinterpret_cast<const char*>(data), size),
                                            "fuzz.json");
    } catch (const engine::LoadError& error) {
        // PAWPATH_FUZZ_VERBOSE=1 when replaying a seed: shows whether it loads or where it stops.
        static const bool verbose = std::getenv("PAWPATH_FUZZ_VERBOSE") != nullptr;
        if (verbose) std::fprintf(stderr, "%s\n", error.what());
        return 0;
    }
    e.RunFrame();
    e.RunFrame();
    return 0;
}
