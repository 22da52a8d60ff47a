#pragma once

#include <memory>
#include <string>
#include <vector>

namespace game {

// The level numbers and level loading the game's systems need. The scene manager of the boot flow answers
// them once it is installed; until then the built-in answer keeps the current level number in memory, the
// last unlocked level in the game save ("last_unlocked_level", default 1) and maps level numbers onto the
// scene list given to SetLevelScenes (levels past its end repeat it).
class ISceneFlow {
public:
    virtual ~ISceneFlow() = default;
    virtual int CurrentLevelNo() = 0;
    virtual int LastUnlockedLevel() = 0;
    virtual void SetLastUnlockedLevel(int value) = 0;
    virtual void LoadLevel(int levelNo) = 0;
    virtual void ReloadScene() = 0;
};

class SceneFlow {
public:
    static ISceneFlow& Get();
    // Installs another answer (not owned); nullptr returns to the built-in one.
    static void Install(ISceneFlow* flow);

    static int CurrentLevelNo() { return Get().CurrentLevelNo(); }
    static int LastUnlockedLevel() { return Get().LastUnlockedLevel(); }
    static void SetLastUnlockedLevel(int value) { Get().SetLastUnlockedLevel(value); }
    static void LoadLevel(int levelNo) { Get().LoadLevel(levelNo); }
    static void ReloadScene() { Get().ReloadScene(); }

    // Built-in answer only.
    static void SetLevelScenes(std::vector<std::string> scenePaths);
    static void SetCurrentLevelNo(int levelNo);
};

}  // namespace game
