#pragma once

// ProjectSettings: layers, tags and the ordered scene list of the build.

#include <array>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/LayerMask.h"

namespace engine {

// Layers, tags and the ordered scene list of the build, from content/project.json. Until a file is loaded it
// holds the built-in layers and tags.
class ProjectSettings {
public:
    static constexpr int kLayerCount = 32;

    static ProjectSettings& Instance();

    // Replaces the settings with those of a project file; throws LoadError and keeps the old ones on failure.
    void Load(const std::filesystem::path& file);
    void LoadFromText(std::string_view text, const std::string& fileLabel);
    void ResetToBuiltIns();

    const std::array<std::string, kLayerCount>& Layers() const noexcept { return layers_; }
    // Interned tag text; nullptr for a tag that is not defined.
    const std::string* FindTag(std::string_view tag) const noexcept;
    const std::string& Untagged() const noexcept { return tags_.front(); }
    std::vector<std::string> Tags() const;
    const std::vector<std::string>& Scenes() const noexcept { return scenes_; }

private:
    ProjectSettings();
    std::array<std::string, kLayerCount> layers_;
    std::deque<std::string> tags_;  // stable addresses; tags are only ever added
    std::vector<std::string> scenes_;
};

}  // namespace engine
