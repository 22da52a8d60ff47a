#pragma once

// GameObjectEntityComp: the component that ties an entity to its scene object's marker.

#include "engine/Ref.h"

namespace kel {

class GameObjectEntity;

// Ties an entity to its scene object's marker. When the component leaves its entity (the entity is
// destroyed or the component removed), the reset hook destroys the scene object or parks it in its pool.
struct GameObjectEntityComp {
    engine::Ref<GameObjectEntity> gameObjectEntity;

    // Installs Reset as the storage's reset hook; part of the bridge's start-up.
    static void Init();
    static void Reset(GameObjectEntityComp& comp);
};

}  // namespace kel
