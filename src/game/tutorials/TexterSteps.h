#pragma once

// Moving through the tutorial texts of a TexterComp. An index outside the list is logged and skipped, so a
// short list in a scene leaves a text missing instead of stopping the level.

#include "game/tutorials/TutorialGameComponents.h"

namespace game {

struct TexterSteps {
    // curTutorial + 1, and that text on.
    static void ShowNext(TexterComp& texter);
    // The text on show off.
    static void HideCurrent(const TexterComp& texter);
};

}  // namespace game
