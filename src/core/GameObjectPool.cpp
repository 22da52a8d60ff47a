/*
 * Hands out copies of a template from the back of a list and appends them again on release. Both
 * ways of taking an object go through TakeLast and fall back to a new copy, so the template must
 * be alive only when the list runs dry or in Warm.
 */
#include "core/GameObjectPool.h"

#include <stdexcept>

namespace kel {

GameObjectPool::GameObjectPool(engine::GameObject& prefab, int nInstance, int nCapacity) : prefab(prefab) {
    // A capacity only reserves room and sets no limit; a negative one would turn into a huge size
    // in the cast.
    if (nCapacity > 0) pooledObjects.reserve(static_cast<std::size_t>(nCapacity));
    Warm(nInstance);
}

engine::GameObject& GameObjectPool::Prefab() const {
    engine::GameObject* object = prefab.Get();
    if (object == nullptr)
        throw std::logic_error(
            "GameObjectPool::Prefab: expected a live template object, got a destroyed one");
    return *object;
}

void GameObjectPool::Warm(int nInstance) {
    engine::GameObject& original = Prefab();
    original.SetActive(false);
    for (int i = 0; i < nInstance; ++i) pooledObjects.emplace_back(engine::Instantiate(original));
    // Takes one object and puts it straight back. Warm(3) on an empty pool leaves three, while
    // Warm(0) creates one here.
    ReleaseGameObject(GetGameObject());
    original.SetActive(true);
}

engine::GameObject* GameObjectPool::TakeLast() {
    while (!pooledObjects.empty()) {
        engine::GameObject* object = pooledObjects.back().Get();
        // Popped before the test, so dead handles leave the list as they are met.
        pooledObjects.pop_back();
        if (object != nullptr && !object->IsDestroyRequested()) return object;
    }
    return nullptr;
}

engine::GameObject& GameObjectPool::GetGameObject() {
    engine::GameObject* object = TakeLast();
    if (object == nullptr) object = &engine::Instantiate(Prefab());
    object->SetActive(true);
    return *object;
}

engine::Transform& GameObjectPool::GetTransform(const glm::vec3& pos, const glm::quat& rot) {
    engine::GameObject* object = TakeLast();
    if (object == nullptr) {
        object = &engine::Instantiate(Prefab(), pos, rot);
    } else {
        object->GetTransform().SetPositionAndRotation(pos, rot);
    }
    object->SetActive(true);
    return object->GetTransform();
}

void GameObjectPool::ReleaseGameObject(engine::GameObject& view) {
    view.SetActive(false);
    pooledObjects.emplace_back(view);
}

}  // namespace kel
