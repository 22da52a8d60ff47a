/*
 * Keeps a static list of markers waiting for an entity, and the link from a bound marker to its
 * entity. Waking or Spawn adds a marker to the list, a later binding calls SetEntity, and
 * destroying the marker destroys its entity if that is still alive.
 */
#include "ecs_bridge/GameObjectEntity.h"

#include <algorithm>

#include "ecs/Tag.h"
#include "ecs/World.h"
#include "ecs_bridge/TagSerialized.h"
#include "ecs_bridge/WorldLifetime.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace kel {

std::vector<engine::Ref<GameObjectEntity>>& GameObjectEntity::SpawnedEntities() {
    static std::vector<engine::Ref<GameObjectEntity>> list = [] {
        std::vector<engine::Ref<GameObjectEntity>> v;
        v.reserve(kSpawnedEntitiesCapacity);
        return v;
    }();
    return list;
}

void GameObjectEntity::ClearSpawnedEntities() {
    SpawnedEntities().clear();
}

void GameObjectEntity::Awake() {
    RegisterOnAwake();
}

void GameObjectEntity::RegisterOnAwake() {
    if (spawnOnAwake) SpawnedEntities().emplace_back(this);
}

void GameObjectEntity::Spawn() {
    auto& spawned = SpawnedEntities();
    // Entries from this index on were added by the activation below. With 4 markers listed, a wake
    // that registers puts this one at index 4, the search finds it there and nothing more is
    // added.
    const std::size_t before = spawned.size();
    engine::GameObject& go = GetGameObject();
    if (!go.ActiveSelf()) go.SetActive(true);
    // Activating an object that never woke wakes it, and with spawnOnAwake already set that registered
    // it; a second registration would bind one marker to two entities.
    const bool registeredByWaking =
        std::any_of(spawned.begin() + static_cast<std::ptrdiff_t>(before), spawned.end(),
                    [this](const auto& m) { return m.Get() == this; });
    if (!registeredByWaking) spawned.emplace_back(this);
    spawnOnAwake = true;
}

// The serial is stored beside the entity because the world pointer alone cannot tell whether that
// world still exists; 0 goes with an entity without a world.
void GameObjectEntity::SetEntity(Entity e) {
    entity = e;
    worldSerial_ = e.world ? WorldLifetime::Track(*e.world) : 0;
}

bool GameObjectEntity::IsEntityAlive() const {
    return WorldLifetime::IsAlive(entity, worldSerial_);
}

void GameObjectEntity::OnDestroy() {
    // The check covers an entity destroyed first and a world already gone, where Destroy would go
    // through a stale pointer.
    if (IsEntityAlive()) entity.Destroy();
}

std::string GameObjectEntity::CH_Note() const {
    const engine::Scene* scene = GetGameObject().GetScene();
    if (scene != nullptr && scene->IsRunning()) {
        // A marker still waiting for its binding also reads as "DEAD".
        if (!IsEntityAlive()) return "DEAD";
        if (entity.HasComponent<TagComp>())
            return Tag::TagHashToTagName(entity.GetComponent<TagComp>().tagHash);
        return {};
    }
    if (const auto* tag = GetGameObject().GetComponent<TagSerialized>()) return tag->tagName;
    return {};
}

}  // namespace kel
