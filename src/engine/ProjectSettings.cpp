/*
 * Holds the project's layer names, tags and scene list in one shared instance and fills them from
 * built-in values or a JSON file. Load reads the file and passes its text to LoadFromText, which
 * checks everything in local copies before it touches a member. Layers and scenes are replaced by
 * each load, while tags accumulate so that pointers from FindTag stay good. LayerMask translates
 * between layer names and numbers through the same instance.
 */
#include "engine/ProjectSettings.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/LoadError.h"

namespace engine {
namespace {

// "Untagged" has to stay first: the constructor adds these in order, and Untagged() returns the
// front of the tag list.
const char* const kBuiltInTags[] = {"Untagged",   "Respawn", "Finish",        "EditorOnly",
                                    "MainCamera", "Player",  "GameController"};

}  // namespace

ProjectSettings& ProjectSettings::Instance() {
    static ProjectSettings settings;
    return settings;
}

ProjectSettings::ProjectSettings() {
    ResetToBuiltIns();
}

void ProjectSettings::ResetToBuiltIns() {
    // Clears all 32 names first, so a name from an earlier load does not linger at an index
    // without a built-in name, such as 3.
    layers_ = {};
    layers_[0] = "Default";
    layers_[1] = "TransparentFX";
    layers_[2] = "Ignore Raycast";
    layers_[4] = "Water";
    layers_[5] = "UI";
    for (const char* t : kBuiltInTags)
        if (!FindTag(t)) tags_.emplace_back(t);
    scenes_.clear();
}

void ProjectSettings::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LoadError(file.string(), "", "a readable project settings file");
    std::stringstream ss;
    ss << in.rdbuf();
    LoadFromText(ss.str(), file.string());
}

void ProjectSettings::LoadFromText(std::string_view text, const std::string& fileLabel) {
    using nlohmann::json;
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {  // parse errors, and numbers too large for a double
        throw LoadError(fileLabel, "", std::string("well-formed JSON (") + e.what() + ")");
    }
    if (!doc.is_object()) throw LoadError(fileLabel, "", "an object with layers, tags and scenes");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "layers" && it.key() != "tags" && it.key() != "scenes")
            throw LoadError(fileLabel, "/" + it.key(), "one of the keys layers, tags, scenes");

    std::array<std::string, kLayerCount> layers = {};
    // Used when the file gives no layers or an empty list; otherwise its first entry replaces
    // this. The other built-in names are not carried over: ["A"] leaves layer 0 as "A" and the
    // rest unnamed.
    layers[0] = "Default";
    if (doc.contains("layers")) {
        const json& l = doc["layers"];
        if (!l.is_array() || l.size() > kLayerCount)
            throw LoadError(fileLabel, "/layers", "an array of at most 32 layer names (index = layer)");
        for (std::size_t i = 0; i < l.size(); ++i) {
            if (!l[i].is_string()) throw LoadError(fileLabel, "/layers/" + std::to_string(i), "a string");
            layers[i] = l[i].get<std::string>();
            // Empty names mark unused layers and may repeat. ["Default", "", "", "Water", "Water"]
            // fails at /layers/4.
            for (std::size_t k = 0; k < i; ++k)
                if (!layers[i].empty() && layers[k] == layers[i])
                    throw LoadError(fileLabel, "/layers/" + std::to_string(i),
                                    "a layer name not used before");
        }
    }
    std::vector<std::string> tags;
    if (doc.contains("tags")) {
        const json& t = doc["tags"];
        if (!t.is_array()) throw LoadError(fileLabel, "/tags", "an array of tag names");
        for (std::size_t i = 0; i < t.size(); ++i) {
            if (!t[i].is_string() || t[i].get<std::string>().empty())
                throw LoadError(fileLabel, "/tags/" + std::to_string(i), "a non-empty string");
            tags.push_back(t[i].get<std::string>());
        }
    }
    std::vector<std::string> scenes;
    if (doc.contains("scenes")) {
        const json& s = doc["scenes"];
        if (!s.is_array()) throw LoadError(fileLabel, "/scenes", "an array of scene paths");
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (!s[i].is_string() || s[i].get<std::string>().empty())
                throw LoadError(fileLabel, "/scenes/" + std::to_string(i), "a scene path");
            scenes.push_back(s[i].get<std::string>());
        }
    }
    layers_ = std::move(layers);
    // Adding at the end of a deque does not move its elements. A tag listed twice in the file is
    // dropped here without an error.
    for (const std::string& t : tags)
        if (!FindTag(t)) tags_.push_back(t);
    scenes_ = std::move(scenes);
}

const std::string* ProjectSettings::FindTag(std::string_view tag) const noexcept {
    for (const std::string& t : tags_)
        if (t == tag) return &t;
    return nullptr;
}

std::vector<std::string> ProjectSettings::Tags() const {
    return {tags_.begin(), tags_.end()};
}

int LayerMask::NameToLayer(std::string_view name) {
    // An empty name would otherwise match the first unnamed layer, which is 3 with the built-in
    // names.
    if (name.empty()) return -1;
    const auto& layers = ProjectSettings::Instance().Layers();
    for (int i = 0; i < ProjectSettings::kLayerCount; ++i)
        if (layers[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    // An unnamed layer also gives an empty string, so the result does not tell it from a number
    // out of range.
    if (layer < 0 || layer >= ProjectSettings::kLayerCount) return {};
    return ProjectSettings::Instance().Layers()[static_cast<std::size_t>(layer)];
}

}  // namespace engine
