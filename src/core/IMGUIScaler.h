#pragma once

// IMGUIScaler: draws immediate-mode GUI into a virtual canvas scaled to fit the screen.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Component.h"

namespace engine {
class GuiContext;
}

namespace kel {

// Draws immediate-mode GUI content into a virtual canvas of a reference resolution, scaled so that the whole
// canvas fits on the screen whatever its size. Each enabled scaler draws in its own pass of the attached GUI
// context, so scalers neither share widget ids nor compound their scales.
class IMGUIScaler : public engine::Component {
public:
    // Draws the content in virtual units given the reference size; true asks the scaler to remove itself.
    using OnGUICallback = std::function<bool(std::int32_t width, std::int32_t height)>;

    std::int32_t referenceResolutionX = 450;
    std::int32_t referenceResolutionY = 720;
    OnGUICallback callback;

    // A new object "OnGUIHelper - <name>" carrying a scaler with this canvas and callback.
    static IMGUIScaler& Create(const std::string& name, std::int32_t referenceResolutionX,
                               std::int32_t referenceResolutionY, OnGUICallback onGUICallback);

    // Factor from virtual units to screen pixels, as of the last GUI pass.
    float scale() const { return scale_; }

    // The factor for a screen of width x height pixels: the side that is relatively shorter fits exactly.
    // 0 when either size is not positive.
    static float ComputeScale(float width, float height, float referenceX, float referenceY);

    // The GUI context the scalers draw through (the application attaches it once its window exists; null
    // detaches). Call with null before the context is destroyed.
    static void AttachGui(engine::GuiContext* context);
    static engine::GuiContext* AttachedGui();

    // One GUI pass: scale, open the virtual area, draw. Runs from the attached context's pass; callable
    // directly inside any GUI pass.
    void OnGUI();

    void OnEnable() override;
    void OnDisable() override;

private:
    void AddPass();
    void RemovePass();

    float scale_ = 1.0f;
    int passId_ = 0;  // 0: no pass
};

}  // namespace kel
