#pragma once

// GameObjectEntityCreation: binds marked scene objects to new entities and clones templates into a world.

#include <array>
#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "ecs/Entity.h"

namespace engine {
class GameObject;
}

namespace kel {

class World;
class GameObjectEntity;
class GameObjectEntityInitializer;
class SerializedComponentBase;

// Binds registered markers to new entities, and clones templates into a world. Binding changes the world
// at once, also inside a filter iteration, and allocates nothing of its own.
class GameObjectEntityCreation {
public:
    static constexpr std::size_t kBufferCapacity = 32;

    // Scratch lists of the object being set up (the outermost binding's; a binding started from an
    // initialiser gets lists of its own).
    static std::vector<SerializedComponentBase*>& componentBuffer();
    static std::vector<GameObjectEntityInitializer*>& initializerBuffer();
    // The single-entity overloads' result.
    static inline std::array<Entity, 1> t{Entity::Null};

    // Binds the markers registered at or after startIdx; copies the entities into buffer (as many as fit)
    // and returns how many were bound.
    static int BindNewGameObjectsToEntities(World& world, int startIdx, std::span<Entity> buffer,
                                            bool destroySerializedComponents);
    // The first entity bound, or Entity::Null.
    static Entity BindNewGameObjectsToEntities(World& world, int startIdx, bool destroySerializedComponents);
    // Every registered marker, edited components destroyed.
    static int BindNewGameObjectsToEntities(World& world);

    static Entity Instantiate(World& world, const engine::GameObject& original);
    static int Instantiate(World& world, const engine::GameObject& original, std::span<Entity> buffer);
    static Entity Instantiate(World& world, const engine::GameObject& original, const glm::vec3& pos,
                              const glm::quat& rot);
    static int Instantiate(World& world, const engine::GameObject& original, const glm::vec3& pos,
                           const glm::quat& rot, std::span<Entity> buffer);

    // Reuses a parked instance of the template when there is one; edited components are kept.
    static Entity InstantiatePooled(World& world, const engine::GameObject& original);
    static Entity InstantiatePooled(World& world, const engine::GameObject& original, const glm::vec3& pos,
                                    const glm::quat& rot);

    // Adds a marker to an existing object and binds it; Entity::Null when the object is inactive.
    static Entity BindToEntity(engine::GameObject& gameObject, World& world);
    // Destroys the entity but keeps its scene object (without its marker). The entity must have a
    // GameObjectEntityComp.
    static void UnBindGameObject(Entity entity);

    static void SetupGameObjectEntity(World& world, Entity entity, GameObjectEntity& goe,
                                      bool destroySerializedComponents);
    static void AddComponents(World& world, Entity e, GameObjectEntity& gameObjectEntity);
    // Destroys the edited components collected for the object being set up.
    static void DestroySerializedComponents(GameObjectEntity& gameObjectEntity);

private:
    static int BindFrom(World& world, int startIdx, std::span<Entity> buffer,
                        bool destroySerializedComponents);
    static Entity InstantiatePooled(World& world, const engine::GameObject& original, const glm::vec3* pos,
                                    const glm::quat* rot);
};

}  // namespace kel
