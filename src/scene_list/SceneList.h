#pragma once

// SceneList: level numbers to scenes, with later levels repeating past the end.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "scene_list/SceneNode.h"

namespace kel {

// Level numbers to scenes: the children of this object are the levels in play order (child 0 is level 1),
// each with a SceneNode. Levels past the end repeat the later part of the list.
class SceneList : public engine::Component {
public:
    engine::Ref<engine::GameObject> sceneNodePrefab;  // for editing the list; unused at run time
    // A content path of a JSON file {"levels": ["levels/Level1.json", ...]}. When set and the object has no
    // node children yet, waking makes one node child per entry, so the level list lives in one file.
    std::string levelsFile;

    void Awake() override;

    int32_t GetSceneCount() const;
    // The node of level `sceneNo` (child sceneNo - 1), its levelNo set to sceneNo; nullptr when that child
    // has no node. std::out_of_range when no child has that number.
    SceneNode* GetScene(int32_t sceneNo);
    // Levels past the end map to repeatStartLevel..count-1 (-1: a third of the count). A start at or past
    // the end, or below 1, is kept inside the list so that every level number finds a child.
    SceneNode* GetSceneRepeat(int32_t sceneNo, int32_t repeatStartLevel);
    // The node of every child in order (nullptr for a child without one).
    std::vector<SceneNode*> Iterate() const;

    // Adds a child named `name` with a node for `scenePath` at the end of the list.
    SceneNode& AddNode(const std::string& name, const std::string& scenePath);
    // Reads a levels file; false (logged, naming the file and the field) when it cannot be used.
    static bool ReadLevelsFile(const std::string& contentPath, std::vector<std::string>& out);

    // The list position `sceneNo` plays in a list of `count` levels (no children needed).
    static int32_t RepeatedSceneNo(int32_t sceneNo, int32_t count, int32_t repeatStartLevel);
};

void RegisterSceneListComponents();

}  // namespace kel
