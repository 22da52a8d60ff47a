/*
 * Maps level numbers to the scene nodes on the children of one list object. On waking, the list
 * can build those children from a JSON levels file. Later lookups go straight to the children, so
 * their order is the play order and there is no second index to keep in step. Numbers past the end
 * are first folded back into the list by plain arithmetic and then take the ordinary lookup.
 */
#include "scene_list/SceneList.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/AssetStore.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"

namespace kel {

void SceneList::Awake() {
    if (levelsFile.empty()) return;
    // Iterate yields nullptr for a child without a node, so such children do not block the build.
    // They still hold positions: with one of them present, the first file entry becomes level 2.
    for (SceneNode* node : Iterate())
        if (node) return;  // already built (a clone of a built list copies its children)
    std::vector<std::string> paths;
    if (!ReadLevelsFile(levelsFile, paths)) return;
    for (std::size_t i = 0; i < paths.size(); ++i) AddNode("Level" + std::to_string(i + 1), paths[i]);
}

int32_t SceneList::GetSceneCount() const {
    return static_cast<int32_t>(GetTransform().GetChildCount());
}

SceneNode* SceneList::GetScene(int32_t sceneNo) {
    const int32_t count = GetSceneCount();
    if (sceneNo < 1 || sceneNo > count)
        throw std::out_of_range("SceneList::GetScene: expected a level from 1 to " + std::to_string(count) +
                                " in '" + GetGameObject().GetName() + "', got " + std::to_string(sceneNo));
    auto* node = GetTransform()
                     .GetChild(static_cast<std::size_t>(sceneNo - 1))
                     .GetGameObject()
                     .GetComponent<SceneNode>();
    // The number follows the child's present position, so a stale value left by reordering is
    // corrected on lookup. Iterate does not refresh it.
    if (node) node->levelNo = sceneNo;
    return node;
}

int32_t SceneList::RepeatedSceneNo(int32_t sceneNo, int32_t count, int32_t repeatStartLevel) {
    if (sceneNo <= count) return sceneNo;
    // A single level repeats as level 1. An empty list gives 0, which GetScene rejects. Returning
    // here also keeps the upper bound of the clamp below from falling under 1.
    if (count <= 1) return count;
    int32_t s = repeatStartLevel == -1 ? count / 3 : repeatStartLevel;
    // A start at or past the end leaves nothing to repeat (a division by zero or less); a start below 1
    // maps some numbers to level 0 or less. Keep it on a level below the last one.
    s = std::clamp(s, 1, count - 1);
    // With 10 levels and -1, s is 3 and the cycle is 7 long: 11 gives 4 + 3 = 7, 13 gives 9, 14
    // gives 3. The cycle need not begin at s, and level 10 is not repeated.
    return sceneNo % (count - s) + s;
}

SceneNode* SceneList::GetSceneRepeat(int32_t sceneNo, int32_t repeatStartLevel) {
    return GetScene(RepeatedSceneNo(sceneNo, GetSceneCount(), repeatStartLevel));
}

std::vector<SceneNode*> SceneList::Iterate() const {
    std::vector<SceneNode*> nodes;
    const engine::Transform& t = GetTransform();
    nodes.reserve(t.GetChildCount());
    for (std::size_t i = 0; i < t.GetChildCount(); ++i)
        nodes.push_back(t.GetChild(i).GetGameObject().GetComponent<SceneNode>());
    return nodes;
}

SceneNode& SceneList::AddNode(const std::string& name, const std::string& scenePath) {
    engine::GameObject& child = engine::GameObject::Create(name);
    child.GetTransform().SetParent(&GetTransform(), false);
    auto& node = child.AddComponent<SceneNode>();
    // The child is already attached, so the count includes it and equals its 1-based position.
    node.levelNo = GetSceneCount();
    node.sceneRef.scenePath = scenePath;
    return node;
}

bool SceneList::ReadLevelsFile(const std::string& contentPath, std::vector<std::string>& out) {
    out.clear();
    std::string text;
    try {
        if (!engine::ReadTextFile(engine::Engine::Instance().GetAssets().Resolve(contentPath), text)) {
            engine::Log::Error("[SceneList] {}: cannot be read", contentPath);
            return false;
        }
    } catch (const std::invalid_argument& e) {
        engine::Log::Error("[SceneList] {}: expected a content path ({})", contentPath, e.what());
        return false;
    }
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // check catches.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error("[SceneList] {}: expected a JSON object", contentPath);
        return false;
    }
    const auto it = doc.find("levels");
    if (it == doc.end() || !it->is_array()) {
        engine::Log::Error("[SceneList] {}: levels: expected an array of scene paths", contentPath);
        return false;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        const auto& entry = (*it)[i];
        if (!entry.is_string() || entry.get_ref<const std::string&>().empty()) {
            engine::Log::Error("[SceneList] {}: levels[{}]: expected a scene path", contentPath, i);
            // One bad entry rejects the whole file, because skipping it would shift the number of
            // every later level.
            out.clear();
            return false;
        }
        out.push_back(entry.get<std::string>());
    }
    return true;
}

void RegisterSceneListComponents() {
    engine::RegisterComponent<SceneNode>("SceneNode")
        .Field("levelNo", &SceneNode::levelNo)
        .Field("sceneRef", &SceneNode::sceneRef);
    engine::RegisterComponent<SceneList>("SceneList")
        .Field("sceneNodePrefab", &SceneList::sceneNodePrefab)
        .Field("levelsFile", &SceneList::levelsFile);
}

}  // namespace kel
