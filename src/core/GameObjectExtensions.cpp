/*
 * Gives typed access to an object's rectangle transform and sets a layer on a whole subtree. The
 * layer is checked once, ahead of the recursion.
 */
#include "core/GameObjectExtensions.h"

#include <stdexcept>
#include <string>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/widgets/WidgetComponents.h"

namespace kel {

namespace {
// Sets the parent before its children, and recurses as deep as the hierarchy goes.
void SetLayerDepthFirst(engine::Transform& t, int layer) {
    t.GetGameObject().SetLayer(layer);
    for (engine::Transform* child : t.Children()) SetLayerDepthFirst(*child, layer);
}
}  // namespace

engine::RectTransform* GameObjectExtensions::KelRectTransform(engine::GameObject& go) {
    // The pointer form of the cast yields nullptr on a mismatch instead of throwing.
    return dynamic_cast<engine::RectTransform*>(&go.GetTransform());
}

void GameObjectExtensions::KelSetLayerApplyToChildren(engine::GameObject& go, int layer) {
    if (layer < 0 || layer > 31)
        throw std::out_of_range(
            "GameObjectExtensions::KelSetLayerApplyToChildren: expected a layer in 0..31, got " +
            std::to_string(layer));
    SetLayerDepthFirst(go.GetTransform(), layer);
}

}  // namespace kel
