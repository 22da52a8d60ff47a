#pragma once

// LevelListSystem: the level list popup over an endless scroll view.

#include "ecs/SystemBase.h"

namespace engine {
class GameObject;
}

namespace game {

// The level list: a popup from the HUD over an endless scroll view, one row per level up to the last unlocked
// one and a few locked ones greyed after it. A tap on an open row loads that level through the scene flow.
class LevelListSystem : public kel::SystemBase {
public:
    static constexpr int kLockedRowsShown = 5;

    void Update();

    // Rows the list shows for this last unlocked level.
    static int RowCount(int lastUnlocked);
    // Loads the level when it is unlocked; false (and nothing loads) for a locked or invalid level.
    static bool OpenLevel(int levelNo);
    // Fills a row widget for level `levelNo` (number, label, best stars, greyed when locked).
    static void FillRow(engine::GameObject& row, int levelNo, int lastUnlocked);
};

}  // namespace game
