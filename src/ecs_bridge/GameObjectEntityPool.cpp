/*
 * Hands out scene objects of one template, preferring the most recently parked one over a fresh
 * clone. ReleaseView pushes a deactivated instance onto the back of availableViews and
 * GetGameObject pops from the same end, so a view has left the list before a caller receives it.
 */
#include "ecs_bridge/GameObjectEntityPool.h"

#include <stdexcept>

#include "ecs_bridge/GameObjectEntity.h"
#include "engine/GameObject.h"

namespace kel {

GameObjectEntityPool::GameObjectEntityPool(const engine::GameObject& templateObject)
    : template_(const_cast<engine::GameObject&>(templateObject)) {
    availableViews.reserve(kInitialCapacity);
}

GameObjectEntity& GameObjectEntityPool::GetGameObject(bool& newInstance) {
    while (!availableViews.empty()) {
        engine::Ref<GameObjectEntity> view = availableViews.back();
        availableViews.pop_back();
        // A parked object destroyed meanwhile (by hand, or with a child it hung under) is skipped.
        if (!view || view->IsDestroyRequested() || view->GetGameObject().IsDestroyRequested()) continue;
        // The instance gets only a weak link back, so it does not keep its pool alive. The link is
        // empty unless a shared_ptr owns the pool, as in PoolManager::GetPool.
        view->pool = weak_from_this();
        newInstance = false;
        return *view;
    }
    engine::GameObject* original = template_.Get();
    if (original == nullptr)
        throw std::logic_error(
            "GameObjectEntityPool::GetGameObject: expected a live template object, got a destroyed one");
    engine::GameObject& clone = engine::Instantiate(*original);
    auto* view = clone.GetComponent<GameObjectEntity>();
    if (view == nullptr) {
        // The clone is already in the scene here, so throwing without destroying it would leave a
        // stray object behind.
        engine::Destroy(clone);
        throw std::logic_error(
            "GameObjectEntityPool::GetGameObject: expected a GameObjectEntity on the template's root, got "
            "none on '" +
            original->GetName() + "'");
    }
    view->pool = weak_from_this();
    newInstance = true;
    return *view;
}

void GameObjectEntityPool::ReleaseView(GameObjectEntity& view) {
    view.entity = Entity::Null;
    view.GetGameObject().SetActive(false);
    availableViews.emplace_back(view);
}

}  // namespace kel
