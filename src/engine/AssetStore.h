#pragma once

// AssetStore and Resources: templates and content files by content path, loaded once per run.

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/FieldTable.h"
#include "engine/Ref.h"

namespace engine {

class GameObject;
class Lifecycle;

// Templates (prefabs) and other content files by content path, loaded once and kept for the run. Template
// roots live in a scene that never runs, so they never wake; clone them with Instantiate.
class AssetStore {
public:
    AssetStore(Lifecycle& lifecycle, std::filesystem::path contentRoot);

    const std::filesystem::path& ContentRoot() const noexcept { return root_; }
    // contentRoot/path for a relative path without "..", throws std::invalid_argument otherwise.
    std::filesystem::path Resolve(std::string_view contentPath) const;
    static bool IsSafeContentPath(std::string_view contentPath) noexcept;

    // The root object of a template file; throws LoadError. When `from` is given, a missing or self-including
    // template is reported at that place of the referencing file. `loadObjects`, when given, is the count of
    // objects the calling load has built so far; building the template adds to it.
    GameObject& LoadTemplate(std::string_view contentPath, const LoadContext* from = nullptr,
                             const JsonPath* at = nullptr, std::size_t* loadObjects = nullptr);
    std::size_t TemplateCount() const noexcept { return templates_.size(); }
    void Clear();

    // The most objects one scene or template load may build, each template instance counted with all the
    // objects it expands to; far above any real level, it stops nested instances from exhausting memory.
    static constexpr std::size_t kDefaultMaxObjectsPerLoad = 1'000'000;
    std::size_t MaxObjectsPerLoad() const noexcept { return maxObjectsPerLoad_; }
    void SetMaxObjectsPerLoad(std::size_t objects) noexcept { maxObjectsPerLoad_ = objects; }

private:
    Lifecycle& lifecycle_;
    std::filesystem::path root_;
    std::unordered_map<std::string, Ref<GameObject>> templates_;
    std::vector<std::string> loading_;  // templates being loaded, innermost last
    std::size_t maxObjectsPerLoad_ = kDefaultMaxObjectsPerLoad;
};

// Reads a whole file; std::nullopt-like empty result is signalled by the bool.
bool ReadTextFile(const std::filesystem::path& path, std::string& out);

// Resources by name: content/resources/<name>.json, a template.
class Resources {
public:
    static GameObject& Load(std::string_view name);              // throws LoadError
    static GameObject* TryLoad(std::string_view name) noexcept;  // logs the error and returns nullptr
};

}  // namespace engine
