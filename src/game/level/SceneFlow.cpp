/*
 * Answers level-number and scene-loading calls through one replaceable object. Instance prefers an
 * installed flow and otherwise returns the built-in one, which passes level numbers and loading on
 * to CustomSceneManager while its own scene list is empty. The two setters at the end write to the
 * built-in flow even while another one is installed.
 */
#include "game/level/SceneFlow.h"

#include <string>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/boot/CustomSceneManager.h"
#include "save/DataEntry.h"
#include "scene_list/SceneList.h"

namespace game {
namespace {

class BuiltInSceneFlow final : public ISceneFlow {
public:
    int currentLevelNo = 0;
    std::vector<std::string> scenes;
    kel::DataEntry<int> lastUnlocked{"last_unlocked_level", 1};

    // Without a list of its own the boot flow's scene manager answers.
    bool OwnList() const { return !scenes.empty(); }
    int CurrentLevelNo() override {
        return OwnList() ? currentLevelNo : CustomSceneManager::CurrentLevelNo();
    }
    int LastUnlockedLevel() override { return lastUnlocked.V(); }
    void SetLastUnlockedLevel(int value) override { lastUnlocked.V(value); }
    void LoadLevel(int levelNo) override {
        if (!OwnList()) {
            CustomSceneManager::LoadLevel(levelNo);
            return;
        }
        currentLevelNo = levelNo;
        // Past the end the list repeats as the game's scene list does.
        const int count = static_cast<int>(scenes.size());
        // Numbers below 1 load the first scene, while currentLevelNo keeps the number as given.
        // The result is 1-based, hence the - 1 in the lookup.
        const int listed = levelNo < 1 ? 1
                                       : kel::SceneList::RepeatedSceneNo(
                                             levelNo, count, CustomSceneManager::kRepeatStartLevel);
        engine::SceneManager::LoadScene(scenes[static_cast<std::size_t>(listed - 1)]);
    }
    void ReloadScene() override {
        engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().GetPath());
    }
};

BuiltInSceneFlow& BuiltIn() {
    // Built on first use, so the save entry inside is not created during static initialisation.
    static BuiltInSceneFlow flow;
    return flow;
}
ISceneFlow* installed = nullptr;

}  // namespace

ISceneFlow& SceneFlow::Instance() {
    return installed != nullptr ? *installed : BuiltIn();
}
void SceneFlow::Install(ISceneFlow* flow) {
    // The caller must keep the flow alive until it installs another one or nullptr.
    installed = flow;
}
void SceneFlow::SetLevelScenes(std::vector<std::string> scenePaths) {
    // An empty list hands the answers back to CustomSceneManager.
    BuiltIn().scenes = std::move(scenePaths);
}
void SceneFlow::SetCurrentLevelNo(int levelNo) {
    BuiltIn().currentLevelNo = levelNo;
}

}  // namespace game
