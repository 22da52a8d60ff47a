#pragma once

// CustomSceneManager: opens levels by number and keeps the highest level reached.

#include <cstdint>
#include <limits>
#include <string_view>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "save/DataEntry.h"

namespace game {

// Opens levels by number: remembers the level being played, keeps the highest level reached in the game
// save, and maps numbers to scenes with the scene list on `sceneList`, repeating later levels past the end.
class CustomSceneManager : public engine::Component {
public:
    static constexpr std::string_view kResourceName = "CustomSceneManager";
    // Near the end of the 240 levels, so play past the list repeats hard levels (docs/levels.md).
    static constexpr int32_t kRepeatStartLevel = 201;
    // Level numbers run from 1 to this; the scene list serves every one of them (repeating past its end).
    static constexpr int32_t kLastLevelNo = std::numeric_limits<int32_t>::max();
    // The level after `levelNo`, staying on the last number rather than running past it.
    static constexpr int32_t NextLevelNo(int32_t levelNo) noexcept {
        return levelNo < 1 ? 1 : levelNo == kLastLevelNo ? kLastLevelNo : levelNo + 1;
    }

    static inline engine::Ref<CustomSceneManager> instance;
    static inline const kel::DataEntry<int> LastUnlockedLevel{"last_unlocked_level", 1};

    engine::Ref<engine::GameObject> sceneList;  // the object holding the SceneList

    // The live manager; a clone of the resource is made on first use and after a scene load destroyed the
    // last.
    static CustomSceneManager& Instance();

    static int32_t CurrentLevelNo() noexcept { return currentLevelNo_; }
    static void SetCurrentLevelNo(int32_t levelNo) noexcept { currentLevelNo_ = levelNo; }

    // The stored level, where a stored value below 1 opens level 1.
    static void LoadLastUnlockedLevel();
    // Opens level `levelNo` (1 or more; std::out_of_range otherwise) through the loading screen.
    static void LoadLevel(int32_t levelNo);
    // Loads the active scene again at once, without the loading screen; CurrentLevelNo stays.
    static void ReloadScene();

    // Start-up: no level yet.
    static void ResetForRun() noexcept;

private:
    static inline int32_t currentLevelNo_ = 0;
};

}  // namespace game
