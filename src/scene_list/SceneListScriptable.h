#pragma once

// SceneListScriptable: the level list as a project asset.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scene_list/SceneRef.h"

namespace kel {

// The level list as a project asset: element n of `scenes` is level n (element 0 is not a level).
class SceneListScriptable {
public:
    static constexpr const char* kMenuName = "SceneListSO";
    static constexpr const char* kMenuPath = "Kelto/SceneManager/SceneListScriptable";

    std::vector<std::shared_ptr<SceneRef>> scenes;

    // The scene path of level `levelNo`; past the end the later part repeats from repeatStartLevel (-1: a
    // third of the length), kept inside the list. std::out_of_range for a negative number or an empty list.
    const std::string& GetScene(int32_t levelNo, int32_t repeatStartLevel) const;
    // A new, unsaved asset: element 0 empty, element i + 1 a new reference to the path of
    // scenes[newOrder[i]]. std::out_of_range when an index of newOrder has no scene.
    std::shared_ptr<SceneListScriptable> ChangeLevelOrder(const std::vector<int32_t>& newOrder) const;

    // The element index that levelNo plays in a list of `count` elements.
    static int32_t RepeatedIndex(int32_t levelNo, int32_t count, int32_t repeatStartLevel);
};

}  // namespace kel
