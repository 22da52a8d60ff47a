#pragma once

// SceneFlow: the level numbers and level loading the game's systems use.

#include <memory>
#include <string>
#include <vector>

namespace game {

// The level numbers and level loading the game's systems need. By default the boot flow's scene manager
// answers them; once SetLevelScenes has been given a list (the bot, tests) the built-in answer keeps the
// current level number in memory and maps level numbers onto that list (levels past its end repeat from level
// 201, as with the scene manager). The last unlocked level is the game-save entry "last_unlocked_level"
// (default 1) either way.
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
    static ISceneFlow& Instance();
    // Installs another answer (not owned); nullptr returns to the built-in one.
    static void Install(ISceneFlow* flow);

    static int CurrentLevelNo() { return Instance().CurrentLevelNo(); }
    static int LastUnlockedLevel() { return Instance().LastUnlockedLevel(); }
    static void SetLastUnlockedLevel(int value) { Instance().SetLastUnlockedLevel(value); }
    static void LoadLevel(int levelNo) { Instance().LoadLevel(levelNo); }
    static void ReloadScene() { Instance().ReloadScene(); }

    // Built-in answer only.
    static void SetLevelScenes(std::vector<std::string> scenePaths);
    static void SetCurrentLevelNo(int levelNo);
};

}  // namespace game
