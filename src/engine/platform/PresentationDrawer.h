#pragma once

// PresentationDrawer: draws the particles and the widget draw list over the scene's meshes.

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/Renderer.h"

namespace engine {

class AssetStore;
struct WidgetDrawItem;
class WidgetSubsystem;

// Draws what the scene shows besides its meshes, over them: the live particles of active particle systems
// (camera-facing discs sized by the main camera's projection), then the widget draw list (images, text, clip
// rectangles) in draw order.
class PresentationDrawer {
public:
    PresentationDrawer(WidgetSubsystem& widgets, AssetStore& assets);

    void Draw(Renderer& r);
    void DrawParticles(Renderer& r);
    void DrawWidgets(Renderer& r);

private:
    void DrawItem(Renderer& r, const WidgetDrawItem& item);
    // The sprite's texture, loaded once; null (logged once) when it cannot be read.
    const Texture* Sprite(const std::string& contentPath);

    WidgetSubsystem& widgets_;
    AssetStore& assets_;
    std::unordered_map<std::string, std::shared_ptr<Texture>> sprites_;
};

}  // namespace engine
