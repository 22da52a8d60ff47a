#pragma once

// LoadingUIMono: the loading screen and its progress bar.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/widgets/WidgetComponents.h"

namespace game {

// The loading screen; its bar's fill amount shows the progress, 0 to 1.
class LoadingUIMono : public engine::Component {
public:
    engine::Ref<engine::ImageComponent> bar;

    // The bar fills from its left edge. Set here: an image's `type` field cannot be written in a scene file,
    // where "type" names the component.
    void Awake() override {
        if (engine::ImageComponent* image = bar.Get()) {
            image->type = engine::ImageType::Filled;
            image->fillMethod = engine::FillMethod::Horizontal;
        }
    }
};

}  // namespace game
