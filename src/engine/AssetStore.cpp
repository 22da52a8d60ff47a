/*
 * Loads template files into object trees and caches each root by content path. A load checks the
 * path, looks in the cache, refuses cycles and deep nesting, then builds in a temporary scene and
 * moves the finished root to the assets scene. Resources maps short names onto the same loader.
 */
#include "engine/AssetStore.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Lifecycle.h"
#include "engine/Log.h"
#include "engine/SceneBuilder.h"

namespace engine {
namespace {
constexpr std::size_t kMaxTemplateNesting = 32;
}

AssetStore::AssetStore(Lifecycle& lifecycle, std::filesystem::path contentRoot)
    : lifecycle_(lifecycle), root_(std::move(contentRoot)) {}

bool AssetStore::IsSafeContentPath(std::string_view contentPath) noexcept {
    if (contentPath.empty() || contentPath.front() == '/' ||
        contentPath.find('\\') != std::string_view::npos || contentPath.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // The bound includes the size so that a trailing slash is caught: for "a/" start becomes 2,
    // the last part is empty and the path is refused.
    while (start <= contentPath.size()) {
        const std::size_t slash = contentPath.find('/', start);
        const std::string_view part = contentPath.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::filesystem::path AssetStore::Resolve(std::string_view contentPath) const {
    if (!IsSafeContentPath(contentPath))
        throw std::invalid_argument(
            "AssetStore::Resolve: expected a relative content path (no leading '/', no '..' or empty parts), "
            "got '" +
            std::string(contentPath) + "'");
    return root_ / std::filesystem::path(std::string(contentPath));
}

bool ReadTextFile(const std::filesystem::path& path, std::string& out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

GameObject& AssetStore::LoadTemplate(std::string_view contentPath, const LoadContext* from,
                                     const JsonPath* at, std::size_t* loadObjects) {
    // A template referenced from another file fails at the place of the reference; a direct load
    // names the requested path instead.
    auto fail = [&](const std::string& expected) -> void {
        if (from && at) from->Fail(*at, expected);
        throw LoadError(std::string(contentPath), "", expected);
    };
    if (!IsSafeContentPath(contentPath)) fail("a relative content path without '..' or a leading '/'");
    std::string key(contentPath);
    if (auto it = templates_.find(key); it != templates_.end()) {
        if (GameObject* g = it->second.Get()) return *g;
        templates_.erase(it);  // destroyed by someone; load it again
    }
    // A template enters the cache only once it is complete, so one that includes itself, directly
    // or through others, is found here and not above. Without this check the loads would recurse
    // until the nesting limit.
    for (const std::string& l : loading_)
        if (l == key) fail("a template that does not include itself ('" + key + "' does)");
    // The key is pushed afterwards, so the 32nd nested load still runs and the 33rd fails. Cached
    // templates have returned earlier and do not count.
    if (loading_.size() >= kMaxTemplateNesting) fail("templates nested at most 32 deep");
    std::string text;
    if (!ReadTextFile(Resolve(key), text)) fail("an existing template file ('" + key + "' cannot be read)");

    loading_.push_back(key);
    // Building apart from the other scenes lets a failed load be discarded as a whole.
    Scene temp(key, key, -1);
    GameObject* root = nullptr;
    try {
        SceneBuilder builder(lifecycle_, *this, key, temp);
        // Counting continues from the caller's total, and the new total is written back only after
        // a successful build.
        if (loadObjects) builder.StartCountAt(*loadObjects);
        builder.Parse(text);
        builder.BuildAll();
        root = &builder.SingleRoot();
        if (loadObjects) *loadObjects = builder.ObjectsCounted();
    } catch (...) {
        lifecycle_.DiscardScene(temp);
        loading_.pop_back();
        throw;
    }
    // The root has to leave the temporary scene before that scene goes out of scope.
    lifecycle_.MoveToScene(*root, lifecycle_.Assets());
    loading_.pop_back();
    templates_[key] = Ref<GameObject>(root);
    return *root;
}

void AssetStore::Clear() {
    templates_.clear();
    lifecycle_.DiscardScene(lifecycle_.Assets());
}

GameObject& Resources::Load(std::string_view name) {
    // The bare name is checked because the joined path can hide a bad one: an empty name would
    // become "resources/.json", which passes the path check.
    if (!AssetStore::IsSafeContentPath(name))
        throw LoadError("resources/" + std::string(name) + ".json", "",
                        "a resource name without '..' or a leading '/'");
    return Engine::Instance().GetAssets().LoadTemplate("resources/" + std::string(name) + ".json");
}

GameObject* Resources::TryLoad(std::string_view name) noexcept {
    try {
        return &Load(name);
    } catch (const std::exception& e) {
        Log::Error("[Resources] {}", e.what());
        return nullptr;
    }
}

}  // namespace engine
