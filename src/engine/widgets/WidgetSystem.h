#pragma once

// WidgetSystem: all canvases of the running game with layout, draw order, hit tests and pointer events.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/widgets/Canvas.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/WidgetDrawItem.h"

namespace engine {

class Input;

// All canvases of the running game: layout, draw order, hit tests and pointer events.
class WidgetSystem {
public:
    WidgetSystem();
    ~WidgetSystem();
    WidgetSystem(const WidgetSystem&) = delete;
    WidgetSystem& operator=(const WidgetSystem&) = delete;

    Canvas& CreateCanvas(std::string name);
    void DestroyCanvas(Canvas& canvas);
    const std::vector<std::unique_ptr<Canvas>>& Canvases() const { return canvases_; }

    void SetScreenSize(float widthPx, float heightPx);
    glm::vec2 ScreenSize() const { return screen_; }

    // The widget with this id, or none once it is destroyed.
    UINode* Find(std::uint64_t id) const;

    // One frame: lays out, handles the pointers (clicks fire here), moves scroll rects, lays out again.
    void Update(float dt, const Input& input);
    void Layout();

    // Canvases in draw order: camera canvases, then overlays, each by sorting order, ties by creation.
    const std::vector<Canvas*>& DrawOrder() const { return drawOrder_; }
    // The top widget under a screen point that takes hits, or 0. Follows draw order: later siblings and
    // higher canvases win; masks clip; canvases with input off, inactive widgets and non-targets are passed
    // over.
    std::uint64_t Raycast(glm::vec2 screen) const;
    // Everything visible, in draw order. The list is reused between calls.
    const std::vector<WidgetDrawItem>& BuildDrawList();

    EventSystem& Events() { return events_; }
    const EventSystem& Events() const { return events_; }

private:
    friend class UINode;
    friend class Canvas;
    std::uint64_t Register(UINode* node);
    void Unregister(std::uint64_t id);
    void SortCanvases();
    void LayoutNode(UINode& node);
    std::uint64_t RaycastNode(const UINode& node, glm::vec2 canvasPoint) const;
    void DrawNode(const UINode& node, const Canvas& canvas, bool clipped, const UIRect& clip);

    std::vector<std::unique_ptr<Canvas>> canvases_;
    std::vector<Canvas*> drawOrder_;
    std::unordered_map<std::uint64_t, UINode*> nodes_;
    std::uint64_t nextId_ = 1;
    int nextCanvasIndex_ = 0;
    glm::vec2 screen_{540.0f, 960.0f};
    std::vector<WidgetDrawItem> drawList_;
    std::vector<std::uint64_t> scrollNodes_;
    std::vector<std::uint64_t> scrollScratch_;
    EventSystem events_;
};

}  // namespace engine
