// libFuzzer target: scene text -> loader -> two frames. Any input must either load or fail with LoadError;
// crashes, leaks, sanitizer reports and other exceptions are findings.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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

// Most byte-level mutations of a JSON text break its syntax and stop at the parser. This mutator mostly
// changes the document instead: a node becomes a copy of another, a word of the format, a number or a
// literal; a member or element is added or removed. Bytes are still mutated now and then.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
    using Json = nlohmann::json;
    std::minstd_rand rng(seed);
    Json doc = Json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded() || rng() % 5 == 0) return LLVMFuzzerMutate(data, size, maxSize);
    std::vector<Json*> nodes{&doc};
    std::vector<int> depth{0};
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (depth[i] > 64) return LLVMFuzzerMutate(data, size, maxSize);  // copies and dump recurse
        if (nodes[i]->is_structured())
            for (Json& child : *nodes[i]) {
                nodes.push_back(&child);
                depth.push_back(depth[i] + 1);
            }
    }
    // clang-format off
    static const char* const kWords[] = {
        "objects", "name", "id", "parent", "active", "tag", "layer", "transform", "components", "template",
        "overrides", "children", "type", "enabled", "position", "rotation", "euler", "scale", "ref", "asset",
        "component", "path", "Probe", "Transform", "flag", "small", "count", "value", "text", "v2", "v3", "v4",
        "q", "target", "peer", "anchor", "list", "record", "records", "who", "names", "a", "b",
        "templates/probe.json", "templates/nested.json", "templates/loop.json", "templates/marker_post.json",
        "Arm", "Arm/Hand", "Hand", "Probe Root", "Top/Flag", "UI", "Player", "Finish"};
    // clang-format on
    const std::int64_t kIntegers[] = {0, 1, 2, 3, -1, 31, 32, 65535, 4294967296, INT64_MIN};
    const double kNumbers[] = {0.5, -2.5, 1e39, -1e39, 3.4e38};
    auto word = [&] { return std::string(kWords[rng() % std::size(kWords)]); };
    auto pick = [&]() -> Json& { return *nodes[rng() % nodes.size()]; };
    Json& target = pick();
    switch (rng() % 6) {
        case 0: {
            Json copy = pick();  // copied first: the source may contain the target
            target = std::move(copy);
            break;
        }
        case 1:
            if (rng() % 2)
                target = kIntegers[rng() % std::size(kIntegers)];
            else
                target = kNumbers[rng() % std::size(kNumbers)];
            break;
        case 2:
            target = word();
            break;
        case 3:
            target = rng() % 3 == 0 ? Json() : Json(rng() % 2 == 0);
            break;
        case 4: {
            Json copy = rng() % 2 ? pick() : Json::object();
            if (target.is_object())
                target[word()] = std::move(copy);
            else if (target.is_array())
                target.push_back(std::move(copy));
            else
                target = Json::object({{word(), std::move(copy)}});
            break;
        }
        default:
            if (target.is_object() && !target.empty()) {
                auto it = target.begin();
                std::advance(it, static_cast<long>(rng() % target.size()));
                target.erase(it);
            } else if (target.is_array() && !target.empty()) {
                target.erase(target.begin() + static_cast<long>(rng() % target.size()));
            }
            break;
    }
    const std::string out = doc.dump();
    if (out.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, out.data(), out.size());
    return out.size();
}
