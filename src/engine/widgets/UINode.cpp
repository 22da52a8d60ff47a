/*
 * Builds and rearranges the widget tree. A node owns its children and holds plain pointers to its
 * parent and canvas; it registers with the canvas's widget system when built and unregisters when
 * destroyed. Moving a node transfers the owning pointer between child lists, so its address and id
 * survive. Conversions to and from the screen use the stored canvas rectangle, pivot and scale, so
 * an edited placement shows only after a layout.
 */
#include "engine/widgets/UINode.h"

#include <algorithm>
#include <stdexcept>

#include "engine/widgets/Canvas.h"
#include "engine/widgets/WidgetSystem.h"

namespace engine {

UINode::UINode(Canvas* canvas, UINode* parent, std::string nodeName)
    : name(std::move(nodeName)), canvas_(canvas), parent_(parent) {
    Register();
}

// Members are destroyed after this body, so without the explicit clear the children would
// unregister after their parent.
UINode::~UINode() {
    children_.clear();  // children unregister first
    Unregister();
}

void UINode::Register() {
    id_ = canvas_->System().Register(this);
}

void UINode::Unregister() {
    // Id 0 marks a node that is not registered, which makes a second call do nothing.
    if (id_ != 0) canvas_->System().Unregister(id_);
    id_ = 0;
}

bool UINode::ActiveInHierarchy() const {
    for (const UINode* n = this; n; n = n->parent_)
        if (!n->active_) return false;
    return canvas_->enabled;
}

// The list stores pointers to nodes, so the returned reference stays valid when more siblings are
// added.
UINode& UINode::AddChild(std::string childName) {
    children_.push_back(std::unique_ptr<UINode>(new UINode(canvas_, this, std::move(childName))));
    return *children_.back();
}

void UINode::DestroyChild(UINode& child) {
    auto it =
        std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end())
        throw std::invalid_argument("UINode::DestroyChild: expected a child of '" + name + "', got '" +
                                    child.name + "'");
    // Destroys the child with its whole subtree, so the reference passed in is dead afterwards.
    children_.erase(it);
}

// Searches direct children only; among equal names the first in sibling order wins.
UINode* UINode::FindChild(const std::string& childName) const {
    for (const auto& c : children_)
        if (c->name == childName) return c.get();
    return nullptr;
}

void UINode::SetCanvasRecursive(Canvas* canvas) {
    canvas_ = canvas;
    // The scroll rect keeps its own pointer to the system, which has to follow the node's canvas.
    if (scroll_) scroll_->system_ = &canvas->System();
    for (auto& c : children_) c->SetCanvasRecursive(canvas);
}

void UINode::SetParent(UINode& newParent, int siblingIndex) {
    if (!parent_)
        throw std::invalid_argument("UINode::SetParent: expected a node below a canvas root, got the root '" +
                                    name + "'");
    if (&newParent.canvas_->System() != &canvas_->System())
        throw std::invalid_argument("UINode::SetParent: expected a parent in the same widget system, got '" +
                                    newParent.name + "' of another");
    // Placing a node below itself would make it part of its own ownership chain, cut off from the
    // root. All the checks run before the tree is touched, so a throw leaves it unchanged.
    for (const UINode* n = &newParent; n; n = n->parent_)
        if (n == this)
            throw std::invalid_argument("UINode::SetParent: expected a parent outside '" + name + "', got '" +
                                        newParent.name + "', which is it or below it");
    auto& from = parent_->children_;
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& c) { return c.get() == this; });
    // Ownership is taken out first, because erasing a filled slot would destroy this node.
    std::unique_ptr<UINode> self = std::move(*it);
    from.erase(it);
    auto& to = newParent.children_;
    // The position counts after removal: in A, B, C, moving A to 1 under the same parent gives B,
    // A, C. A negative index appends, and one too large is cut to the end.
    const std::size_t at =
        siblingIndex < 0 ? to.size() : std::min(static_cast<std::size_t>(siblingIndex), to.size());
    to.insert(to.begin() + static_cast<std::ptrdiff_t>(at), std::move(self));
    parent_ = &newParent;
    if (canvas_ != newParent.canvas_) SetCanvasRecursive(newParent.canvas_);
}

int UINode::SiblingIndex() const {
    if (!parent_) return 0;
    const auto& sib = parent_->children_;
    for (std::size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return 0;
}

void UINode::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    // The result is used unchecked, relying on the rule that a node is in its parent's list.
    auto it = std::find_if(sib.begin(), sib.end(), [&](const auto& c) { return c.get() == this; });
    std::unique_ptr<UINode> self = std::move(*it);
    sib.erase(it);
    // A negative index means the front here, whereas SetParent takes it as the end.
    const std::size_t at = std::min(static_cast<std::size_t>(std::max(0, index)), sib.size());
    sib.insert(sib.begin() + static_cast<std::ptrdiff_t>(at), std::move(self));
}

void UINode::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

UIImage& UINode::AddImage() {
    // A node carries an image or a text, not both, which is why GetGraphic can return a single
    // one. Asking again for the same kind returns the existing object with its settings.
    if (text_)
        throw std::invalid_argument("UINode::AddImage: expected a node without a text, got '" + name + "'");
    if (!image_) image_ = std::make_unique<UIImage>();
    return *image_;
}

Text& UINode::AddText() {
    if (image_)
        throw std::invalid_argument("UINode::AddText: expected a node without an image, got '" + name + "'");
    if (!text_) text_ = std::make_unique<Text>();
    return *text_;
}

Button& UINode::AddButton() {
    if (!button_) button_ = std::make_unique<Button>();
    return *button_;
}

ScrollRect& UINode::AddScrollRect() {
    if (!scroll_) {
        scroll_ = std::make_unique<ScrollRect>();
        // The scroll rect uses its node as the viewport when none is set, and the system to find
        // its content.
        scroll_->node_ = this;
        scroll_->system_ = &canvas_->System();
    }
    return *scroll_;
}

void UINode::RemoveGraphic() {
    image_.reset();
    text_.reset();
}

void UINode::RemoveButton() {
    button_.reset();
}

void UINode::RemoveScrollRect() {
    scroll_.reset();
}

Graphic* UINode::GetGraphic() const {
    if (image_) return image_.get();
    return text_.get();
}

UIRect UINode::ScreenRect() const {
    const float s = canvas_->ScaleFactor();
    return UIRect{canvasRect_.x * s, canvasRect_.y * s, canvasRect_.width * s, canvasRect_.height * s};
}

// Local points are measured from the pivot. With a scale factor of 2, the pivot at 100 and a node
// scale of 0.5, screen 240 becomes canvas 120 and local 40. LocalToScreen reverses these steps.
glm::vec2 UINode::ScreenToLocal(glm::vec2 screen) const {
    const glm::vec2 c = canvas_->ScreenToCanvas(screen);
    return (c - pivotCanvas_) / scale_;
}

glm::vec2 UINode::LocalToScreen(glm::vec2 local) const {
    return canvas_->CanvasToScreen(pivotCanvas_ + local * scale_);
}

}  // namespace engine
