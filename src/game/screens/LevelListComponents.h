#pragma once

// The level list's components: the HUD button that opens it and the popup template.

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "ui/ButtonMono.h"
#include "ui/InfiniteScrollViewMono.h"

namespace game {

// The HUD's button that opens the level list, and the list's popup template.
struct LevelListButtonComp {
    engine::Ref<kel::ButtonMono> levelsButton;
    engine::Ref<engine::GameObject> listTemplate;
};

// An open level list: its endless scroll view and the row template it fills it with.
struct LevelListComp {
    engine::Ref<kel::InfiniteScrollViewMono> list;
    engine::Ref<engine::GameObject> row;
    bool setUp = false;
};

}  // namespace game
