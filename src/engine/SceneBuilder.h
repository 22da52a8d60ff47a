#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/FieldTable.h"

namespace engine {

class AssetStore;
class GameObject;
class Lifecycle;
class Scene;

// Builds the objects of one scene or template file into a scene that does not run yet, a few objects per
// step. Any problem is a LoadError naming the file, the JSON pointer and the expectation; the caller then
// discards the half-built scene.
class SceneBuilder final : public LoadContext {
public:
    SceneBuilder(Lifecycle& lifecycle, AssetStore& assets, std::string fileLabel, Scene& target);

    void Parse(std::string_view text);  // also validates the top level
    // Does up to `budget` units of work; returns true when the scene is complete.
    bool Step(std::size_t budget);
    void BuildAll() {
        while (!Step(static_cast<std::size_t>(-1))) {
        }
    }
    float Progress() const noexcept;
    const std::string& SceneName() const noexcept { return sceneName_; }
    // The one object without a parent (templates must have exactly one).
    GameObject& SingleRoot();

    const std::string& File() const override { return file_; }
    GameObject* ResolveObject(const Json& value, const JsonPath& path) override;

private:
    enum class Phase { Create, Parent, Configure, Done };
    struct Entry {
        std::int64_t id = 0;
        GameObject* object = nullptr;
        std::int64_t parent = 0;
        bool hasParent = false;
    };
    void CreateEntry(std::size_t i);
    void ParentAll();
    void ConfigureEntry(std::size_t i);
    void ApplyComponents(GameObject& go, const Json& list, const JsonPath& path, std::size_t firstComponent);
    void ApplyOverrides(GameObject& go, const Json& overrides, const JsonPath& path);
    void ApplyTransform(GameObject& go, const Json& t, const JsonPath& path);

    Lifecycle& lifecycle_;
    AssetStore& assets_;
    std::string file_;
    Scene& target_;
    Json doc_;
    std::string sceneName_;
    Phase phase_ = Phase::Create;
    std::size_t next_ = 0;
    std::vector<Entry> entries_;
    std::vector<std::size_t> firstAdded_;  // per entry: index of the first component this file adds
    std::unordered_map<std::int64_t, std::size_t> byId_;
};

}  // namespace engine
