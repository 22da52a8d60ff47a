#pragma once

// WidgetSubsystem: mirrors the scene's widget components into a widget system each frame and back.

#include <cstdint>
#include <vector>

#include "engine/Subsystem.h"
#include "engine/widgets/WidgetSystem.h"

namespace engine {

class Input;
class Transform;
class GameObject;
class VerticalLayoutGroupComponent;
class HorizontalLayoutGroupComponent;

// Runs the widget components of the scene objects: each frame, at BeginFrame, it mirrors every canvas and the
// rectangle objects below it into a WidgetSystem, lays them out, handles the pointers of the frame (clicks
// fire here, before any component's Update) and writes the laid-out rectangles back. At Render (before the
// renderer's, after the frame's updates and destruction) it mirrors and lays out once more, so the draw list
// shows what the updates of this frame did. Add it after the subsystem that pumps SDL events (its Order is
// -500).
class WidgetSubsystem final : public Subsystem {
public:
    explicit WidgetSubsystem(Input& input);
    WidgetSubsystem();  // on Input::Instance()
    ~WidgetSubsystem() override;

    const char* Name() const override { return "widgets"; }
    int Order() const override { return -500; }
    void Startup(Engine& engine) override;
    void Shutdown(Engine& engine) override;
    void BeginFrame() override;
    void Render() override;

    // The running instance (the last started), or none.
    static WidgetSubsystem* TryInstance();

    // One widget pass over dt seconds (BeginFrame does this with the last frame's unscaled time).
    void Pass(float dt);
    // Mirrors and lays out without pointers or scrolling (Render does this), for the draw list.
    void Refresh();
    WidgetSystem& Widgets() { return widgets_; }
    bool IsPointerOverGameObject(int pointerId = -1) const {
        return widgets_.Events().IsPointerOverGameObject(pointerId);
    }
    // Everything visible, in draw order, as of the last pass or refresh.
    const std::vector<WidgetDrawItem>& BuildDrawList() { return widgets_.BuildDrawList(); }
    // Copies the laid-out rectangles (and content moved by scroll rects) back to the RectTransforms.
    void WriteBack();

private:
    friend class RectTransform;
    friend class CanvasComponent;
    void Sync();
    void SyncChildren(Transform& transform, UINode& parentNode, int& sibling);
    void SyncParts(GameObject& go, UINode& node);
    void DestroyNode(std::uint64_t id);
    void LayOutVertically(const VerticalLayoutGroupComponent& group, UINode& node);
    void LayOutHorizontally(const HorizontalLayoutGroupComponent& group, UINode& node);

    WidgetSystem widgets_;
    Input& input_;
    std::uint64_t pass_ = 0;
};

}  // namespace engine
