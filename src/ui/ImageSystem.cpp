/*
 * Copies the sprite, and the colour if any are listed, for an entity's current state into its
 * toolkit image. Only entities carrying UIStateChangedComp are visited, and the marker is not
 * removed here. The state is the index into both lists.
 */
#include "ui/ImageSystem.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "ui/UIComps.h"

namespace kel {

void ImageSystem::HandleUIStateChanges() {
    Q().Include<UIStateChangedComp>().For<UIStateComp, ImageSpriteSwapperComp, ImageComp>(
        [](Entity, UIStateComp& ui, ImageSpriteSwapperComp& swapper, ImageComp& imageComp) {
            engine::ImageComponent* image = imageComp.image.Get();
            if (image == nullptr) return;
            const auto state = static_cast<std::size_t>(ui.state);
            // Edited data without an entry for the state is reported, not read past its end.
            if (ui.state < 0 || state >= swapper.sprites.size() ||
                (!swapper.colors.empty() && state >= swapper.colors.size())) {
                engine::Log::Error("[ImageSystem] object '{}' has no sprite or colour for state {}",
                                   image->GetGameObject().GetName(), ui.state);
                return;
            }
            // Both lists were checked above before either write, so a bad state leaves the image
            // wholly unchanged.
            image->sprite = swapper.sprites[state];
            if (!swapper.colors.empty()) image->color = swapper.colors[state];
        });
}

}  // namespace kel
