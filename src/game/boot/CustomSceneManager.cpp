/*
 * Turns a level number into a scene path and starts loading it. The entry points are static, but
 * the scene list sits on a component, so LoadLevel fetches the live manager through Instance.
 * LoadLastUnlockedLevel only picks the number and hands it to LoadLevel, while ReloadScene uses
 * neither the list nor the number.
 */
#include "game/boot/CustomSceneManager.h"

#include <stdexcept>
#include <string>

#include "engine/AssetStore.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/boot/SceneLoaderMono.h"
#include "scene_list/SceneList.h"

namespace game {

CustomSceneManager& CustomSceneManager::Instance() {
    // A manager whose object is already due for destruction is passed over, so callers don't get
    // one that is about to go.
    if (CustomSceneManager* live = instance.Get(); live && !live->GetGameObject().IsDestroyRequested())
        return *live;
    engine::GameObject& clone = engine::Instantiate(engine::Resources::Load(kResourceName));
    auto* manager = clone.GetComponent<CustomSceneManager>();
    if (!manager)
        throw std::invalid_argument(
            "resources/CustomSceneManager.json: expected a CustomSceneManager component "
            "on the root object");
    // Stored only once the component is found, so a failed clone is not remembered.
    instance = manager;
    return *manager;
}

void CustomSceneManager::LoadLastUnlockedLevel() {
    int level = LastUnlockedLevel.V();
    if (level < 1) {
        engine::Log::Warning("[CustomSceneManager] stored {} is {}; opening level 1", LastUnlockedLevel.key,
                             level);
        // Corrects the number for this call only; the saved value is not rewritten.
        level = 1;
    }
    LoadLevel(level);
}

void CustomSceneManager::LoadLevel(int32_t levelNo) {
    if (levelNo < 1)
        throw std::out_of_range("CustomSceneManager::LoadLevel: expected a level of 1 or more, got " +
                                std::to_string(levelNo));
    CustomSceneManager& manager = Instance();
    engine::GameObject* listObject = manager.sceneList.Get();
    auto* list = listObject ? listObject->GetComponent<kel::SceneList>() : nullptr;
    if (!list)
        throw std::invalid_argument(
            "resources/CustomSceneManager.json: sceneList: expected an object with a "
            "SceneList");
    kel::SceneNode* node = list->GetSceneRepeat(levelNo, kRepeatStartLevel);
    if (!node)
        throw std::out_of_range(
            "CustomSceneManager::LoadLevel: expected a SceneNode on the list entry for level " +
            std::to_string(levelNo) + ", got none");
    // Set after the lookups, so a throw above keeps the previous number, and before the load, so
    // code it runs reads the new one.
    currentLevelNo_ = levelNo;
    SceneLoaderMono::LoadScene(node->sceneRef.scenePath);
}

void CustomSceneManager::ReloadScene() {
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().GetPath());
}

void CustomSceneManager::ResetForRun() noexcept {
    // Statics outlive a run, so both are cleared by hand; the next Instance call makes a new
    // clone.
    currentLevelNo_ = 0;
    instance = nullptr;
}

}  // namespace game
