/*
 * Recolours the renderers under a dog's model, leaving out eyes and nose. ApplySkin replaces whole
 * materials, while Apply writes only the colour, worked out from the skin list and not from what
 * is shown, so tints do not pile up: a skin of 0.5 tinted by 0.6 gives 0.3 each time. They share
 * one renderer list, refilled at each call.
 */
#include "game/dogs/DogTint.h"

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace game {
namespace {

// Use the result before the next call, which clears the same static list. It is empty when the
// model reference is null.
std::vector<engine::MeshRenderer*>& Renderers(const MoveComp& move) {
    static std::vector<engine::MeshRenderer*> renderers;
    renderers.clear();
    if (engine::GameObject* model = move.DogModel.Get()) model->GetComponentsInChildren(renderers, true);
    // Eyes and nose keep their own colour.
    std::erase_if(renderers, [](engine::MeshRenderer* r) {
        const std::string& name = r->GetGameObject().GetName();
        return name.starts_with("Eye") || name == "Nose";
    });
    return renderers;
}

// A DogMaterial outside SkinMaterials, such as -1, counts as a white skin.
glm::vec4 SkinColor(const MoveComp& move) {
    if (move.DogMaterial >= 0 && static_cast<std::size_t>(move.DogMaterial) < move.SkinMaterials.size())
        return move.SkinMaterials[static_cast<std::size_t>(move.DogMaterial)].color;
    return glm::vec4(1.0f);
}

}  // namespace

void DogTint::ApplySkin(const MoveComp& move, const engine::Material& skin) {
    for (engine::MeshRenderer* renderer : Renderers(move)) renderer->material = skin;
}

void DogTint::Apply(const MoveComp& move, const glm::vec4& tint) {
    const glm::vec4 color = SkinColor(move) * tint;
    for (engine::MeshRenderer* renderer : Renderers(move)) renderer->material.color = color;
}

glm::vec4 DogTint::ModelColor(const MoveComp& move) {
    auto& renderers = Renderers(move);
    return renderers.empty() ? glm::vec4(1.0f) : renderers.front()->material.color;
}

}  // namespace game
