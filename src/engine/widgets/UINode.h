#pragma once

// UINode: one widget object in a widget tree.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/widgets/Button.h"
#include "engine/widgets/RectPlacement.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/UIImage.h"

namespace engine {

class Canvas;
class WidgetSystem;

// One widget object: a rectangle placed in its parent, at most one graphic (image or text), an optional
// button and scroll rect, and child widgets it owns. Others refer to it by Id() through WidgetSystem::Find.
class UINode {
public:
    UINode(const UINode&) = delete;
    UINode& operator=(const UINode&) = delete;
    ~UINode();

    std::uint64_t Id() const { return id_; }
    std::string name;
    RectPlacement rect;
    bool mask = false;  // clips children (and their hit tests) to this rectangle

    bool ActiveSelf() const { return active_; }
    void SetActive(bool active) { active_ = active; }
    bool ActiveInHierarchy() const;

    UINode& AddChild(std::string childName);
    // Destroys a direct child and everything below it.
    void DestroyChild(UINode& child);
    UINode* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<UINode>>& Children() const { return children_; }
    UINode* FindChild(const std::string& childName) const;
    // Moves this widget (with its children) under another parent, possibly on another canvas of the same
    // system, at siblingIndex (-1: last). Throws invalid_argument for a root, a parent below this widget or a
    // parent in another system.
    void SetParent(UINode& newParent, int siblingIndex = -1);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    Canvas& GetCanvas() const { return *canvas_; }

    // One graphic per widget: adding an image to a widget with a text (or the other way) throws
    // invalid_argument.
    UIImage& AddImage();
    Text& AddText();
    Button& AddButton();
    ScrollRect& AddScrollRect();
    void RemoveGraphic();
    void RemoveButton();
    void RemoveScrollRect();
    UIImage* GetImage() const { return image_.get(); }
    Text* GetText() const { return text_.get(); }
    Graphic* GetGraphic() const;
    Button* GetButton() const { return button_.get(); }
    ScrollRect* GetScrollRect() const { return scroll_.get(); }

    // Results of the last layout pass.
    const UIRect& CanvasRect() const {
        return canvasRect_;
    }                                                   // canvas units, origin at the canvas's lower-left
    UIRect ScreenRect() const;                          // pixels, origin at the screen's lower-left
    glm::vec2 LocalSize() const { return localSize_; }  // own units, before scaling
    glm::vec2 LossyScale() const { return scale_; }
    // Converts between screen pixels and the widget's local units (origin at its pivot), as the last layout
    // placed it.
    glm::vec2 ScreenToLocal(glm::vec2 screen) const;
    glm::vec2 LocalToScreen(glm::vec2 local) const;

private:
    friend class Canvas;
    friend class WidgetSystem;
    friend class ScrollRect;
    UINode(Canvas* canvas, UINode* parent, std::string nodeName);
    void Register();
    void Unregister();
    void SetCanvasRecursive(Canvas* canvas);

    std::uint64_t id_ = 0;
    Canvas* canvas_ = nullptr;
    UINode* parent_ = nullptr;
    bool active_ = true;
    std::vector<std::unique_ptr<UINode>> children_;
    std::unique_ptr<UIImage> image_;
    std::unique_ptr<Text> text_;
    std::unique_ptr<Button> button_;
    std::unique_ptr<ScrollRect> scroll_;

    UIRect canvasRect_;
    glm::vec2 localSize_{0.0f};
    glm::vec2 scale_{1.0f};
    glm::vec2 pivotCanvas_{0.0f};
};

}  // namespace engine
