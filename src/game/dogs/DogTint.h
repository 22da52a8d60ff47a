#pragma once

// DogTint: the colours of a dog's model, its skin and its hit tint.

#include <glm/vec4.hpp>

#include "engine/render/Material.h"
#include "game/dogs/DogComponents.h"

namespace game {

// Colours of a dog's model. A skin is a material given to every renderer of the model; the hit tint
// multiplies the skin's colour, so a white skin shows the tint exactly.
class DogTint {
public:
    static void ApplySkin(const MoveComp& move, const engine::Material& skin);
    static void Apply(const MoveComp& move, const glm::vec4& tint);
    // The colour the model's first renderer shows (white when it has none).
    static glm::vec4 ModelColor(const MoveComp& move);
};

}  // namespace game
