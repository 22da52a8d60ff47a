#pragma once

// SceneNode: one level of a SceneList.

#include <cstdint>

#include "engine/Component.h"
#include "scene_list/SceneRef.h"

namespace kel {

// One level of a SceneList, on a child of the list object.
class SceneNode : public engine::Component {
public:
    int32_t levelNo = 0;  // written when the node is looked up
    SceneRef sceneRef;
};

}  // namespace kel
