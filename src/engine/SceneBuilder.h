#pragma once

// SceneBuilder: builds the objects of a scene or template file, a few per step.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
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

    // Objects this load has built or will build so far, nested template loads included. A template load
    // starts from its caller's count, so one bound covers the whole load.
    void StartCountAt(std::size_t objects) noexcept { counted_ = objects; }
    std::size_t ObjectsCounted() const noexcept { return counted_; }

private:
    enum class Phase { Create, Parent, Configure, Done };
    struct Entry {
        std::int64_t id = 0;
        GameObject* object = nullptr;
        std::int64_t parent = 0;
        bool hasParent = false;
    };
    void IndexIds();
    std::size_t IndexOf(std::int64_t id) const;  // entries_.size() when no object has that id
    void CountObjects(std::size_t n, const JsonPath& at);
    static std::size_t TemplateObjects(const GameObject& root);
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
    // (id, entry) sorted by id, first object per id only: ids come from the file, so a hash table keyed on
    // them could be made to collide.
    std::vector<std::pair<std::int64_t, std::size_t>> byId_;
    std::vector<bool> duplicateId_;  // per entry: an earlier object has the same id
    std::size_t counted_ = 0;
};

}  // namespace engine
