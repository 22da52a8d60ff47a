/*
 * Owns the canvases and their draw order and turns their node trees into geometry, pointer hits
 * and a draw list. Layout sorts the canvases and walks each tree from the root down, writing the
 * rectangles that Raycast and BuildDrawList later read, so both answer from the last layout.
 * Drawing goes forwards through the sorted canvases and hit testing goes backwards, so the widget
 * drawn last is tried first. Nodes are also held in a map by number, which lets a caller keep an
 * id and ask later whether the widget still exists.
 */
#include "engine/widgets/WidgetSystem.h"

#include <algorithm>
#include <stdexcept>

#include "engine/input/Input.h"

namespace engine {

WidgetSystem::WidgetSystem() : events_(*this) {}

WidgetSystem::~WidgetSystem() {
    // Members die in reverse order of declaration, so nodes_ and events_ would be gone before
    // canvases_. Clearing here destroys the node trees while both still exist.
    canvases_.clear();
}

Canvas& WidgetSystem::CreateCanvas(std::string name) {
    // The vector holds pointers, so the returned reference survives later growth. The canvas
    // enters drawOrder_ at the next sort; until then it is neither drawn nor hit.
    canvases_.push_back(std::unique_ptr<Canvas>(new Canvas(this, std::move(name), nextCanvasIndex_++)));
    return *canvases_.back();
}

void WidgetSystem::DestroyCanvas(Canvas& canvas) {
    auto it =
        std::find_if(canvases_.begin(), canvases_.end(), [&](const auto& c) { return c.get() == &canvas; });
    if (it == canvases_.end())
        throw std::invalid_argument("WidgetSystem::DestroyCanvas: expected a canvas of this system, got '" +
                                    canvas.name + "'");
    canvases_.erase(it);
    // drawOrder_ holds raw pointers, so it is rebuilt at once to drop the one to the destroyed
    // canvas.
    SortCanvases();
}

void WidgetSystem::SetScreenSize(float widthPx, float heightPx) {
    // Scale factors and canvas sizes keep their old values until the next Layout.
    screen_ = {widthPx, heightPx};
}

std::uint64_t WidgetSystem::Register(UINode* node) {
    // Counting starts at 1 and ids are not reused, so 0 can mean no widget in the raycasts and an
    // old id cannot find a newer node.
    const std::uint64_t id = nextId_++;
    nodes_.emplace(id, node);
    return id;
}

void WidgetSystem::Unregister(std::uint64_t id) {
    nodes_.erase(id);
}

UINode* WidgetSystem::Find(std::uint64_t id) const {
    auto it = nodes_.find(id);
    return it == nodes_.end() ? nullptr : it->second;
}

void WidgetSystem::SortCanvases() {
    drawOrder_.clear();
    for (auto& c : canvases_) drawOrder_.push_back(c.get());
    // A total order (creation breaks ties), so the plain sort is stable enough and needs no buffer.
    std::sort(drawOrder_.begin(), drawOrder_.end(), [](const Canvas* a, const Canvas* b) {
        const bool ao = !a->UsesCamera(), bo = !b->UsesCamera();
        // Whether a canvas uses a camera outranks sortingOrder: a camera canvas with order 5 still
        // draws before an overlay with order 0.
        if (ao != bo) return !ao;  // camera canvases (drawn with the scene) come first
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->creationIndex_ < b->creationIndex_;
    });
}

void WidgetSystem::Layout() {
    SortCanvases();
    scrollNodes_.clear();
    for (auto& c : canvases_) {
        c->scaleFactor_ = c->scaler.ScaleFactor(screen_.x, screen_.y);
        // Canvas units are pixels divided by the scale factor: a 540 by 960 screen at factor 2
        // gives a canvas of 270 by 480.
        c->size_ = screen_ / c->scaleFactor_;
        UINode& root = *c->root_;
        root.localSize_ = c->size_;
        // The root fills the canvas from 0,0 at scale 1; its own anchors and localScale are not
        // consulted, just its pivot.
        root.scale_ = {1.0f, 1.0f};
        root.canvasRect_ = UIRect{0.0f, 0.0f, c->size_.x, c->size_.y};
        root.pivotCanvas_ = c->size_ * root.rect.pivot;
        LayoutNode(root);
    }
}

// Places the children from the finished values of their parent, then recurses. With a parent at
// 100,50 and scale 2, a child at local 10,20 of size 40,20 with a centred pivot has its pivot at
// local 30,30, so at 160,110 on the canvas. A localScale of 0.5 makes its total scale 1, so its
// rectangle starts at 140,100.
void WidgetSystem::LayoutNode(UINode& node) {
    // Inactive nodes are collected too; Update checks for activity before it moves them.
    if (node.scroll_) scrollNodes_.push_back(node.id_);
    for (auto& child : node.children_) {
        const UIRect r = child->rect.InParent(node.localSize_);
        const glm::vec2 pivotLocal = r.Min() + r.Size() * child->rect.pivot;
        const glm::vec2 parentOrigin = node.canvasRect_.Min();
        child->pivotCanvas_ = parentOrigin + pivotLocal * node.scale_;
        child->scale_ = node.scale_ * child->rect.localScale;
        // Kept unscaled, since the children anchor against it and get the scale separately through
        // scale_.
        child->localSize_ = r.Size();
        const glm::vec2 size = r.Size() * child->scale_;
        const glm::vec2 min = child->pivotCanvas_ - size * child->rect.pivot;
        child->canvasRect_ = UIRect{min.x, min.y, size.x, size.y};
        LayoutNode(*child);
    }
}

// Mirrors DrawNode: children are drawn over their parent and later siblings over earlier ones, so
// children are tried first, last to first, and the node itself at the end. Without a mask, a child
// can be hit outside its parent's rectangle.
std::uint64_t WidgetSystem::RaycastNode(const UINode& node, glm::vec2 p) const {
    if (!node.active_) return 0;
    if (node.mask && !node.canvasRect_.Contains(p)) return 0;
    for (auto it = node.children_.rbegin(); it != node.children_.rend(); ++it)
        if (std::uint64_t hit = RaycastNode(**it, p)) return hit;
    const Graphic* g = node.GetGraphic();
    if (g && g->raycastTarget && node.canvasRect_.Contains(p)) return node.id_;
    return 0;
}

std::uint64_t WidgetSystem::Raycast(glm::vec2 screen) const {
    for (auto it = drawOrder_.rbegin(); it != drawOrder_.rend(); ++it) {
        const Canvas& c = **it;
        // Such a canvas lets the point through to the canvases below it.
        if (!c.enabled || !c.inputActive_) continue;
        if (std::uint64_t hit = RaycastNode(*c.root_, c.ScreenToCanvas(screen))) return hit;
    }
    return 0;
}

void WidgetSystem::DrawNode(const UINode& node, const Canvas& canvas, bool clipped, const UIRect& clip) {
    if (!node.active_) return;
    const Graphic* g = node.GetGraphic();
    if (g) {
        WidgetDrawItem item;
        item.node = node.id_;
        item.canvas = &canvas;
        item.screenRect = node.ScreenRect();
        item.clipped = clipped;
        item.clipRect = clip;
        item.color = g->color;
        if (node.button_) item.color *= node.button_->CurrentTint();
        item.image = node.image_.get();
        item.text = node.text_.get();
        // Text follows its node's scale too, so a panel growing from nothing does not show full-size words.
        item.scaleFactor = canvas.scaleFactor_ * node.LossyScale().y;
        // Fully clipped widgets are left out.
        if (!clipped ||
            (clip.width > 0.0f && clip.height > 0.0f && item.screenRect.Intersect(clip).width > 0.0f))
            drawList_.push_back(item);
    }
    bool childClipped = clipped;
    UIRect childClip = clip;
    if (node.mask) {
        // Nested masks narrow each other: 0 to 100 and 50 to 150 leave 50 to 100. The new clip
        // applies to the children; the mask's own graphic was added above with the clip it
        // inherited.
        childClip = clipped ? clip.Intersect(node.ScreenRect()) : node.ScreenRect();
        childClipped = true;
    }
    for (const auto& child : node.children_) DrawNode(*child, canvas, childClipped, childClip);
}

// The items hold raw pointers to the canvas, image and text, so use the list before the widget
// tree changes.
const std::vector<WidgetDrawItem>& WidgetSystem::BuildDrawList() {
    drawList_.clear();
    for (const Canvas* c : drawOrder_)
        if (c->enabled) DrawNode(*c->root_, *c, false, UIRect{});
    return drawList_;
}

void WidgetSystem::Update(float dt, const Input& input) {
    // Brings the rectangles up to date first, so that pointer hits are tested against the current
    // tree.
    Layout();
    events_.Process(input);
    // A click handler may have changed the tree; collect the scroll rects afresh.
    Layout();
    // Moving content lays out again, which refills scrollNodes_: walk a copy.
    scrollScratch_ = scrollNodes_;
    for (std::uint64_t id : scrollScratch_) {
        // Looked up again by id, because an earlier LateUpdate in this loop may have removed the
        // node.
        UINode* n = Find(id);
        if (n && n->scroll_ && n->ActiveInHierarchy()) n->scroll_->LateUpdate(dt);
    }
    // Scrolling moved content, so the drawing that follows needs fresh rectangles.
    Layout();
}

}  // namespace engine
