#pragma once

// The game's tutorial components: the first level's texts, a sequence of tutorial steps, and the pieces of
// the drag-and-merge playground.

#include <cstdint>
#include <vector>

#include "ecs/ComponentIdManager.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/render/MeshRenderer.h"

namespace game {

class TutorialBaseMono;

// The tutorial texts and the index of the one on show (-1: none yet).
struct TexterComp {
    std::int32_t curTutorial = -1;
    std::vector<engine::Ref<engine::GameObject>> texters;
};

// Steps played one after the other by SequentialTutorialSystem.
struct SequentialTutorialComp {
    std::vector<engine::Ref<TutorialBaseMono>> tutorials;
    std::int32_t currentTutorialIndex = 0;
};

// A playground piece; two of one level merge into one of the next.
struct TutorialPlayableComp {
    std::int32_t level = 1;
    engine::Ref<engine::MeshRenderer> meshRenderer;
};

// Tag: the piece being dragged.
struct SelectedComp {};

using TutorialGameComponents =
    kel::ComponentList<TexterComp, SequentialTutorialComp, TutorialPlayableComp, SelectedComp>;

}  // namespace game
