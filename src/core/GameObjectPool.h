#pragma once

// GameObjectPool: a last-in-first-out pool of inactive copies of one template object.

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace kel {

// Inactive copies of one template object, handed out and taken back last in, first out. The pool never
// destroys objects; copies destroyed elsewhere (a scene load) are skipped.
class GameObjectPool {
public:
    GameObjectPool(engine::GameObject& prefab, int nInstance, int nCapacity);

    // Makes nInstance inactive copies, and activates one copy once so its start-up work is done; the pool
    // holds at least one object afterwards.
    void Warm(int nInstance);

    // An active object: the last one released, or a new copy when the pool is empty.
    engine::GameObject& GetGameObject();
    // The same, placed before it is activated.
    engine::Transform& GetTransform(const glm::vec3& pos, const glm::quat& rot);

    // Deactivates view and keeps it for reuse; nothing checks where it came from.
    void ReleaseGameObject(engine::GameObject& view);

    engine::Ref<engine::GameObject> prefab;
    std::vector<engine::Ref<engine::GameObject>> pooledObjects;

private:
    engine::GameObject& Prefab() const;
    engine::GameObject* TakeLast();
};

}  // namespace kel
