#pragma once

// PrefabReferences: the level-end screens a level clones when it ends.

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace game {

// The level-end screens, cloned into the world when the level ends.
class PrefabReferences : public engine::Component {
public:
    engine::Ref<engine::GameObject> levelComplete;
    engine::Ref<engine::GameObject> levelFailed;
};

}  // namespace game
