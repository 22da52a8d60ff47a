// Opening the daily board from the HUD and playing it inside the game's scene flow: while it runs the flow
// reports no level number, so its completion unlocks nothing, and leaving it returns to the player's level.
#pragma once

#include <string>

#include "engine/Component.h"
#include "game/level/SceneFlow.h"

namespace game {

class DailySceneFlow final : public ISceneFlow {
public:
    // Puts the daily flow in front of the flow installed now (once; later calls do nothing while it runs).
    static void Enter();
    static bool Active();

    int CurrentLevelNo() override { return 0; }
    int LastUnlockedLevel() override;
    void SetLastUnlockedLevel(int value) override;
    // Returns to the flow that was installed before, which loads the level.
    void LoadLevel(int levelNo) override;
    void ReloadScene() override;

private:
    ISceneFlow* previous_ = nullptr;
};

// Builds today's board, writes its scene to the data folder and loads it (between frames). A failure is
// logged and the current level stays.
void OpenDailyBoard();

// On the HUD's daily button: a click opens the daily board.
class DailyButtonMono : public engine::Component {
public:
    void Start() override;
    void Update() override;
};

// In the daily board's scene: names the board on the HUD and counts its solve once.
class DailyBoardMono : public engine::Component {
public:
    std::string date;
    void Update() override;

private:
    bool labelled_ = false;
    bool counted_ = false;
};

void RegisterDailyTypes();

}  // namespace game
