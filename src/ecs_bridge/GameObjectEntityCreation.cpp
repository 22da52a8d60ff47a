/*
 * Turns registered markers into entities. The public calls note the length of the marker list,
 * create or wake an object so that its markers register past that point, and bind that tail
 * through BindFrom. Each marker gets an entity, then a setup that collects the object's serialized
 * components and initialisers, stores the component values in one archetype row and runs the
 * initialisers. Setups can nest, so their work lists are kept per depth.
 */
#include "ecs_bridge/GameObjectEntityCreation.h"

#include <algorithm>
#include <memory>

#include "ecs/World.h"
#include "ecs_bridge/GameObjectEntity.h"
#include "ecs_bridge/GameObjectEntityComp.h"
#include "ecs_bridge/GameObjectEntityInitializer.h"
#include "ecs_bridge/GameObjectEntityPool.h"
#include "ecs_bridge/PoolManager.h"
#include "ecs_bridge/SerializedComponent.h"
#include "ecs_bridge/TransformComp.h"
#include "engine/GameObject.h"

namespace kel {

namespace {

// Work lists of one setup. They are cleared, not freed, between setups, so their capacity is
// reused.
struct SetupBuffers {
    std::vector<SerializedComponentBase*> components;
    std::vector<GameObjectEntityInitializer*> initializers;
    std::vector<int> componentIds;  // of components, then the two the bridge adds
    SetupBuffers() {
        components.reserve(GameObjectEntityCreation::kBufferCapacity);
        componentIds.reserve(GameObjectEntityCreation::kBufferCapacity + 2);
        initializers.reserve(GameObjectEntityCreation::kBufferCapacity);
    }
};

// Level 0 holds the static buffers. An initialiser that binds (clones a template) runs a setup inside a
// setup; it gets the next level so the outer object's lists stay intact.
std::vector<std::unique_ptr<SetupBuffers>>& BufferLevels() {
    // Levels are held by pointer because an outer setup keeps a reference to its buffers while a
    // nested one may grow this vector; growth moves the pointers, not the buffers.
    static std::vector<std::unique_ptr<SetupBuffers>> levels = [] {
        std::vector<std::unique_ptr<SetupBuffers>> v;
        v.reserve(4);
        v.push_back(std::make_unique<SetupBuffers>());
        return v;
    }();
    return levels;
}
std::size_t setupDepth = 0;  // setups running

// Depth 1 uses level 0 and depth 2 level 1. Outside a setup, level 0 is used as well, so
// AddComponents then reads what componentBuffer() holds.
SetupBuffers& CurrentBuffers() {
    return *BufferLevels()[setupDepth == 0 ? 0 : setupDepth - 1];
}

// Scope guard for one setup; the destructor lowers the depth on an exception too, so later setups
// do not start a level too deep.
class SetupLevel {
public:
    SetupLevel() {
        auto& levels = BufferLevels();
        // With one level and depth 1, a nested setup adds level 1 and raises the depth to 2.
        // Levels stay allocated for later use.
        if (levels.size() <= setupDepth) levels.push_back(std::make_unique<SetupBuffers>());
        ++setupDepth;
    }
    ~SetupLevel() { --setupDepth; }
    SetupLevel(const SetupLevel&) = delete;
    SetupLevel& operator=(const SetupLevel&) = delete;
};

int SpawnedCount() {
    return static_cast<int>(GameObjectEntity::SpawnedEntities().size());
}

}  // namespace

std::vector<SerializedComponentBase*>& GameObjectEntityCreation::componentBuffer() {
    return BufferLevels()[0]->components;
}

std::vector<GameObjectEntityInitializer*>& GameObjectEntityCreation::initializerBuffer() {
    return BufferLevels()[0]->initializers;
}

// Binds the markers from startIdx to the current end and leaves earlier ones waiting. Returns the
// size of the batch, which may exceed the buffer; the buffer receives only as many entities as
// fit.
int GameObjectEntityCreation::BindFrom(World& world, int startIdx, std::span<Entity> buffer,
                                       bool destroySerializedComponents) {
    auto& spawned = GameObjectEntity::SpawnedEntities();
    const int start = std::max(startIdx, 0);
    // Only the markers present now form the batch: one registered while the batch is set up (an
    // initialiser activating a marked object) has no entity yet and waits for the next binding.
    const int end = static_cast<int>(spawned.size());
    if (start >= end) return 0;

    // Markers destroyed before their binding have no object left to bind; drop them first.
    int kept = start;
    // Compacts in place and in order: with start 2, end 6 and the marker at 3 gone, entries 2, 4
    // and 5 land at 2, 3 and 4, and kept ends at 5.
    for (int i = start; i < end; ++i)
        if (spawned[std::size_t(i)]) spawned[std::size_t(kept++)] = spawned[std::size_t(i)];
    spawned.erase(spawned.begin() + kept, spawned.begin() + end);
    const int batchEnd = kept;

    // Every entity first, so conversions can read the new entity of any marker of the batch.
    for (int i = start; i < batchEnd; ++i) spawned[std::size_t(i)]->SetEntity(world.CreateEntity());
    // Goes by index and fetches the handle anew each time, since a setup may append markers and
    // reallocate the list, or destroy a later marker of the batch. A nested Instantiate binds only
    // from the list's end, so the indices of this batch stay valid.
    for (int i = start; i < batchEnd; ++i) {
        GameObjectEntity* goe = spawned[std::size_t(i)].Get();
        if (goe != nullptr) SetupGameObjectEntity(world, goe->entity, *goe, destroySerializedComponents);
    }
    const int count = batchEnd - start;
    const int n = std::min(static_cast<int>(buffer.size()), count);
    // Filled after all setups, so a marker destroyed during one gives Entity::Null here, though it
    // still counts in the result.
    for (int k = 0; k < n; ++k) {
        const GameObjectEntity* goe = spawned[std::size_t(start + k)].Get();
        buffer[std::size_t(k)] = goe ? goe->entity : Entity::Null;
    }
    // Removes just the batch; markers that registered during the setups slide down to start and
    // keep waiting.
    spawned.erase(spawned.begin() + start, spawned.begin() + batchEnd);
    return count;
}

int GameObjectEntityCreation::BindNewGameObjectsToEntities(World& world, int startIdx,
                                                           std::span<Entity> buffer,
                                                           bool destroySerializedComponents) {
    return BindFrom(world, startIdx, buffer, destroySerializedComponents);
}

// Binds the whole tail but returns only the first marker's entity. Nothing registered from
// startIdx on gives Entity::Null.
Entity GameObjectEntityCreation::BindNewGameObjectsToEntities(World& world, int startIdx,
                                                              bool destroySerializedComponents) {
    t[0] = Entity::Null;
    const int n = BindFrom(world, startIdx, t, destroySerializedComponents);
    return n > 0 ? t[0] : Entity::Null;
}

int GameObjectEntityCreation::BindNewGameObjectsToEntities(World& world) {
    return BindFrom(world, 0, t, true);
}

// Order matters: the component values are stored before the serialized components are destroyed,
// and the initialisers run last, on an entity that already has its components.
void GameObjectEntityCreation::SetupGameObjectEntity(World& world, Entity entity, GameObjectEntity& goe,
                                                     bool destroySerializedComponents) {
    SetupLevel level;
    // The level must be entered before this, or a nested setup would clear the lists of the outer
    // one.
    SetupBuffers& buffers = CurrentBuffers();
    buffers.components.clear();
    buffers.initializers.clear();
    const engine::GameObject& go = goe.GetGameObject();
    for (std::size_t i = 0; i < go.ComponentCount(); ++i) {
        engine::Component& c = go.GetComponentAt(i);
        if (auto* s = dynamic_cast<SerializedComponentBase*>(&c)) buffers.components.push_back(s);
        if (auto* init = dynamic_cast<GameObjectEntityInitializer*>(&c)) buffers.initializers.push_back(init);
    }

    AddComponents(world, entity, goe);
    // Pooled objects pass false and keep these components, because their values are read again at
    // each reuse.
    if (destroySerializedComponents) DestroySerializedComponents(goe);

    // Index loop over handles taken now: an initialiser may bind other objects or destroy components.
    for (std::size_t i = 0; i < buffers.initializers.size(); ++i)
        buffers.initializers[i]->Initialize(world, entity);
    if (destroySerializedComponents)
        for (GameObjectEntityInitializer* init : buffers.initializers) engine::Destroy(*init);
}

// Gathers the ids first so the entity gets its component set in one call, then writes the values
// into the row it was given. Works on the current level's component list, which must be filled
// beforehand.
void GameObjectEntityCreation::AddComponents(World& world, Entity e, GameObjectEntity& gameObjectEntity) {
    const auto& components = CurrentBuffers().components;
    gameObjectEntity.SetEntity(e);
    auto& ids = CurrentBuffers().componentIds;
    ids.clear();
    for (SerializedComponentBase* s : components) ids.push_back(s->GetId());
    ids.push_back(ComponentInfo<TransformComp>::Id());
    ids.push_back(ComponentInfo<GameObjectEntityComp>::Id());
    world.AddComponentIds(e.id, ids);
    // Read only after AddComponentIds, which settles the archetype and row; the stores below all
    // use this one row, so the entity must not move until they are done.
    EntityData& record = world.entityDataList[e.id.idx];
    Archetype& archetype = *record.archetype;
    const int row = record.archetypeIdx;
    for (SerializedComponentBase* s : components) s->SetValue(archetype, row);
    archetype.GetComponentPool<TransformComp>()->SetNewComponent(
        row, TransformComp{engine::Ref<engine::Transform>(gameObjectEntity.GetGameObject().GetTransform())});
    archetype.GetComponentPool<GameObjectEntityComp>()->SetNewComponent(
        row, GameObjectEntityComp{engine::Ref<GameObjectEntity>(gameObjectEntity)});
    // Comes last, once the serialized values and the bridge's two components are in the row.
    archetype.ConstructNewEntity(row);
}

// Takes the components from the current level's list, not from the marker, so it has to run inside
// the setup that collected them.
void GameObjectEntityCreation::DestroySerializedComponents(GameObjectEntity& /*gameObjectEntity*/) {
    for (SerializedComponentBase* s : CurrentBuffers().components) engine::Destroy(*s);
}

Entity GameObjectEntityCreation::Instantiate(World& world, const engine::GameObject& original) {
    // Taken before cloning to separate the clone's markers from those already waiting. With 3
    // waiting and a clone that registers 2, indices 3 and 4 are bound and the first 3 stay in the
    // list.
    const int startIdx = SpawnedCount();
    engine::Instantiate(original);
    return BindNewGameObjectsToEntities(world, startIdx, true);
}

int GameObjectEntityCreation::Instantiate(World& world, const engine::GameObject& original,
                                          std::span<Entity> buffer) {
    const int startIdx = SpawnedCount();
    engine::Instantiate(original);
    return BindFrom(world, startIdx, buffer, true);
}

Entity GameObjectEntityCreation::Instantiate(World& world, const engine::GameObject& original,
                                             const glm::vec3& pos, const glm::quat& rot) {
    const int startIdx = SpawnedCount();
    engine::Instantiate(original, pos, rot);
    return BindNewGameObjectsToEntities(world, startIdx, true);
}

int GameObjectEntityCreation::Instantiate(World& world, const engine::GameObject& original,
                                          const glm::vec3& pos, const glm::quat& rot,
                                          std::span<Entity> buffer) {
    const int startIdx = SpawnedCount();
    engine::Instantiate(original, pos, rot);
    return BindFrom(world, startIdx, buffer, true);
}

Entity GameObjectEntityCreation::InstantiatePooled(World& world, const engine::GameObject& original) {
    return InstantiatePooled(world, original, nullptr, nullptr);
}

Entity GameObjectEntityCreation::InstantiatePooled(World& world, const engine::GameObject& original,
                                                   const glm::vec3& pos, const glm::quat& rot) {
    return InstantiatePooled(world, original, &pos, &rot);
}

// The pose is applied only when both pointers are given; otherwise the instance keeps the one it
// has.
Entity GameObjectEntityCreation::InstantiatePooled(World& world, const engine::GameObject& original,
                                                   const glm::vec3* pos, const glm::quat* rot) {
    const int startIdx = SpawnedCount();
    std::shared_ptr<GameObjectEntityPool> pool = PoolManager::Instance().GetPool(original);
    bool newInstance = false;
    GameObjectEntity& goe = pool->GetGameObject(newInstance);
    engine::GameObject& go = goe.GetGameObject();
    // Set before activation, so code that runs on waking sees the final pose.
    if (pos != nullptr && rot != nullptr) go.GetTransform().SetPositionAndRotation(*pos, *rot);
    go.SetActive(true);
    // This link makes the reset hook of GameObjectEntityComp park the object when its entity goes,
    // instead of destroying it.
    goe.pool = pool;
    // A reused instance woke long ago and does not wake again.
    if (!newInstance) goe.RegisterOnAwake();
    return BindNewGameObjectsToEntities(world, startIdx, false);
}

// Relies on the new marker registering as it is added; if it does not wake here, nothing is bound
// and the result is Entity::Null.
Entity GameObjectEntityCreation::BindToEntity(engine::GameObject& gameObject, World& world) {
    const int startIdx = SpawnedCount();
    gameObject.AddComponent<GameObjectEntity>();
    return BindNewGameObjectsToEntities(world, startIdx, true);
}

// Destroys the entity and the marker but keeps the scene object. Both links are cut first, since
// each side would otherwise act on the other as it goes. Throws if the entity has no
// GameObjectEntityComp.
void GameObjectEntityCreation::UnBindGameObject(Entity entity) {
    GameObjectEntityComp& comp = entity.GetComponent<GameObjectEntityComp>();
    if (GameObjectEntity* goe = comp.gameObjectEntity.Get()) {
        // Without this the marker's OnDestroy would find a live entity and destroy it itself.
        goe->entity = Entity::Null;
        engine::Destroy(*goe);
    }
    // With the handle empty, the reset hook run by the destruction below returns early and leaves
    // the scene object alone.
    comp.gameObjectEntity.Reset();
    entity.Destroy();
}

}  // namespace kel
