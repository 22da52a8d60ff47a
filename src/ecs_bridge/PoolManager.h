#pragma once

// PoolManager: the entity pools of one scene, by template.

#include <memory>
#include <unordered_map>

#include "engine/Component.h"

namespace engine {
class GameObject;
}

namespace kel {

class GameObjectEntityPool;

// The pools of one scene, by template. Lives on an object named "PoolManager" made on first use; it goes
// with its scene, so pools and parked instances never outlive a level.
class PoolManager : public engine::Component {
public:
    // The template's instance id to its pool.
    std::unordered_map<int, std::shared_ptr<GameObjectEntityPool>> poolMap;

    // The live instance, creating the "PoolManager" object when there is none (or the last one is going).
    static PoolManager& Instance();
    std::shared_ptr<GameObjectEntityPool> GetPool(const engine::GameObject& templateObject);
};

}  // namespace kel
