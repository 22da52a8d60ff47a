#pragma once

// HintUIComp: the HUD's hint button and the canvas the hint points with.

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "ui/ButtonMono.h"

namespace game {

// The HUD's hint button and the hand-and-highlight canvas it clones when the level has none of its own.
struct HintUIComp {
    engine::Ref<kel::ButtonMono> hintButton;
    engine::Ref<engine::GameObject> tutorialUi;
};

}  // namespace game
