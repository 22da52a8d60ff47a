/*
 * Keeps a WidgetSystem in step with the scene's widget components. Each pass runs Sync, which
 * copies components into widgets, then an update or a plain layout, then WriteBack, which copies
 * the results to the RectTransforms. The pass_ counter ties the two ends together: Sync stamps
 * each RectTransform it reaches, removes the widgets of those it did not reach, and WriteBack
 * handles only stamped ones. Sync also turns outside changes of a local position into widget
 * movement by comparing it with what WriteBack last stored, so every Sync must be followed by a
 * WriteBack.
 */
#include "engine/widgets/WidgetSubsystem.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/InstanceList.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/widgets/WidgetComponents.h"

namespace engine {

namespace {
// Not owned. Startup sets it, and components reach the widget system through it.
WidgetSubsystem* g_current = nullptr;

// The search starts at the parent object, so that a canvas does not find itself. A canvas without
// a parent is a root.
bool IsRootCanvas(const CanvasComponent& cc) {
    const Transform* parent = cc.GetGameObject().GetTransform().GetParent();
    return !parent || !parent->GetGameObject().GetComponentInParent<CanvasComponent>(true);
}
}  // namespace

WidgetSubsystem::WidgetSubsystem(Input& input) : input_(input) {}
WidgetSubsystem::WidgetSubsystem() : WidgetSubsystem(Input::Instance()) {}

WidgetSubsystem::~WidgetSubsystem() {
    if (g_current == this) g_current = nullptr;
    // The canvases die with widgets_, so components must drop their pointers first. The members
    // are destroyed only after this body, so System() can still be called. Canvases of another
    // widget system keep their pointers.
    for (CanvasComponent* cc : InstanceList<CanvasComponent>::Items())
        if (cc->canvas_ && &cc->canvas_->System() == &widgets_) cc->canvas_ = nullptr;
}

WidgetSubsystem* WidgetSubsystem::TryInstance() {
    return g_current;
}

void WidgetSubsystem::Startup(Engine&) {
    g_current = this;
}

void WidgetSubsystem::Shutdown(Engine&) {
    // The check keeps an older instance that shuts down late from clearing a newer one.
    if (g_current == this) g_current = nullptr;
}

void WidgetSubsystem::BeginFrame() {
    Pass(Time::UnscaledDeltaTime());
}

void WidgetSubsystem::Render() {
    Refresh();
}

void WidgetSubsystem::Pass(float dt) {
    Sync();
    // Click listeners run in here and may create or destroy scene objects. WriteBack therefore
    // looks each widget up again by id instead of relying on what Sync saw.
    widgets_.Update(dt, input_);
    WriteBack();
}

void WidgetSubsystem::Refresh() {
    Sync();
    widgets_.Layout();
    WriteBack();
}

void WidgetSubsystem::DestroyNode(std::uint64_t id) {
    UINode* node = widgets_.Find(id);
    // Canvas roots have no parent and are skipped, as are ids whose widget already went with its
    // parent.
    if (node && node->Parent()) node->Parent()->DestroyChild(*node);
}

// The order of the three loops matters: the first gives rectangles their widgets, the second
// clears the ids of those left out, and the third needs the final ids to link scroll rects.
void WidgetSubsystem::Sync() {
    // The first pass is number 1, so a seenPass_ of 0 means that no pass has reached the
    // rectangle.
    ++pass_;
    widgets_.SetScreenSize(static_cast<float>(input_.ScreenWidth()),
                           static_cast<float>(input_.ScreenHeight()));
    for (CanvasComponent* cc : InstanceList<CanvasComponent>::Items()) {
        // The list also holds templates, which have not awoken. Rectangles under a skipped canvas
        // get no stamp, so the loop below removes their widgets.
        if (!cc->HasAwoken() || cc->IsDestroyRequested()) continue;
        if (!IsRootCanvas(*cc)) {
            // A canvas under another canvas is laid out as a plain widget of the outer one.
            if (cc->canvas_) widgets_.DestroyCanvas(*cc->canvas_);
            cc->canvas_ = nullptr;
            continue;
        }
        GameObject& go = cc->GetGameObject();
        // The canvas is created once and kept, so widget ids and scroll state last from pass to
        // pass. The settings below are copied again each time.
        if (!cc->canvas_) cc->canvas_ = &widgets_.CreateCanvas(go.GetName());
        Canvas& c = *cc->canvas_;
        c.renderMode = cc->renderMode;
        c.sortingOrder = cc->sortingOrder;
        c.planeDistance = cc->planeDistance;
        const auto* raycaster = go.GetComponent<GraphicRaycasterComponent>();
        c.SetInputActive(cc->inputActive && (raycaster == nullptr || raycaster->IsEnabled()));
        c.worldCamera = cc->worldCamera;
        c.enabled = cc->IsActiveAndEnabled();
        if (const auto* sc = go.GetComponent<CanvasScalerComponent>(); sc && sc->IsEnabled())
            c.scaler = static_cast<const CanvasScaler&>(*sc);
        else
            c.scaler = CanvasScaler{};
        // A canvas object with a plain Transform is still laid out, but has no rectangle to write
        // back.
        if (auto* rt = dynamic_cast<RectTransform*>(&go.GetTransform())) {
            rt->node_ = c.Root().Id();
            rt->seenPass_ = pass_;
        }
        SyncParts(go, c.Root());
        int sibling = 0;
        SyncChildren(go.GetTransform(), c.Root(), sibling);
    }
    // Rectangles no longer under a canvas lose their widgets.
    for (RectTransform* rt : InstanceList<RectTransform>::Items()) {
        if (rt->node_ == 0 || rt->seenPass_ == pass_) continue;
        // Destroying a widget takes its children too. Those still in use are not among them,
        // because the walk above has already moved them under a widget reached in this pass.
        DestroyNode(rt->node_);
        rt->node_ = 0;
        rt->written_ = false;
    }
    // Scroll rects name their content and viewport by node, known only now.
    for (ScrollRectComponent* sc : InstanceList<ScrollRectComponent>::Items()) {
        UINode* node = widgets_.Find(sc->node_);
        if (!node || !node->GetScrollRect()) continue;
        ScrollRect& sr = *node->GetScrollRect();
        RectTransform* content = sc->content.Get();
        RectTransform* viewport = sc->viewport.Get();
        // Id 0 stands for none, which is also what a rectangle outside every canvas gives.
        sr.content = content ? content->node_ : 0;
        sr.viewport = viewport ? viewport->node_ : 0;
    }
}

// sibling counts the widgets placed so far under parentNode. It is a reference so that plain
// transforms can be flattened without restarting the count: for children A, a plain transform
// holding B and C, then D, the indices are 0, 1, 2 and 3.
void WidgetSubsystem::SyncChildren(Transform& transform, UINode& parentNode, int& sibling) {
    for (Transform* child : transform.Children()) {
        auto* rt = dynamic_cast<RectTransform*>(child);
        if (!rt) {
            // A plain transform inside a canvas: its rectangles belong to the nearest widget above.
            SyncChildren(*child, parentNode, sibling);
            continue;
        }
        GameObject& go = child->GetGameObject();
        UINode* node = widgets_.Find(rt->node_);
        // SetParent throws for a root, so such an object gets a new widget.
        if (node && !node->Parent()) node = nullptr;  // it was a canvas root
        if (!node) {
            node = &parentNode.AddChild(go.GetName());
            rt->node_ = node->Id();
            rt->written_ = false;
        } else if (node->Parent() != &parentNode) {
            // The new parent cannot lie below this widget, which SetParent would reject: the walk
            // goes from the top down, so everything above parentNode is already in place.
            node->SetParent(parentNode, sibling);
        }
        // Earlier siblings hold the indices below this one, so leftover widgets waiting for
        // removal end up behind the current ones.
        if (node->SiblingIndex() != sibling) node->SetSiblingIndex(sibling);
        ++sibling;
        rt->seenPass_ = pass_;
        // A local position changed since the last pass (a tween, a script) moves the widget by as much.
        if (rt->written_) {
            // If the pass stored (10, 20) and a tween set (15, 20), anchoredPosition.x grows by 5.
            // Setting anchoredPosition itself leaves this difference at zero, so it is not counted
            // twice.
            const glm::vec3 moved = rt->GetLocalPosition() - rt->writtenLocal_;
            rt->anchoredPosition += glm::vec2(moved.x, moved.y);
        }
        node->name = go.GetName();
        node->rect.anchorMin = rt->anchorMin;
        node->rect.anchorMax = rt->anchorMax;
        node->rect.pivot = rt->pivot;
        node->rect.sizeDelta = rt->sizeDelta;
        node->rect.anchoredPosition = rt->anchoredPosition;
        node->rect.localScale = {rt->GetLocalScale().x, rt->GetLocalScale().y};
        node->SetActive(go.ActiveSelf());
        if (const auto* mask = go.GetComponent<RectMask2DComponent>()) node->mask = mask->IsEnabled();
        SyncParts(go, *node);
        int inner = 0;
        SyncChildren(*child, *node, inner);
        // Groups run after the children are synced, because syncing would overwrite the placements
        // a group sets. A nested group has by then fitted its own size, which this one reads as
        // the child's height or width.
        if (const auto* group = go.GetComponent<VerticalLayoutGroupComponent>(); group && group->IsEnabled())
            LayOutVertically(*group, *node);
        if (const auto* row = go.GetComponent<HorizontalLayoutGroupComponent>(); row && row->IsEnabled())
            LayOutHorizontally(*row, *node);
    }
}

// y is the distance from the top edge down to the next child. With top padding 10, bottom padding
// 6, spacing 4, and heights 30 and 20 with centred pivots, the children get y positions -25 and
// -54 and the fitted height is 70.
void WidgetSubsystem::LayOutVertically(const VerticalLayoutGroupComponent& group, UINode& node) {
    const glm::vec4& pad = group.padding;
    float y = pad.z;
    bool first = true;
    for (const auto& child : node.Children()) {
        if (!child->ActiveSelf()) continue;
        if (!first) y += group.spacing;
        first = false;
        RectPlacement& r = child->rect;
        const float height = r.sizeDelta.y;
        // With both anchors on the top edge, sizeDelta.y is the height itself and positions below
        // the edge are negative.
        r.anchorMin.y = 1.0f;
        r.anchorMax.y = 1.0f;
        if (group.childForceExpandWidth) {
            r.anchorMin.x = 0.0f;
            r.anchorMax.x = 1.0f;
            // Stretched anchors make the width the parent's plus sizeDelta.x. In a parent 200
            // wide, with padding 10 left and 20 right, the child is 170 wide, and a centred pivot
            // is shifted by -5 to keep both margins.
            r.sizeDelta.x = -(pad.x + pad.y);
            r.anchoredPosition.x = pad.x * (1.0f - r.pivot.x) - pad.y * r.pivot.x;
        }
        r.anchoredPosition.y = -(y + height * (1.0f - r.pivot.y));
        y += height;
    }
    // Without active children this is just the top and bottom padding. It changes only the widget,
    // so the component's sizeDelta keeps its own value.
    if (group.fitContentHeight) node.rect.sizeDelta.y = y + pad.w;
}

// x runs from the left edge, so positions are positive. With padding 8 left and 2 right, spacing
// 5, and widths 40 and 60 with centred pivots, the children land at 28 and 83 and the fitted width
// is 115.
void WidgetSubsystem::LayOutHorizontally(const HorizontalLayoutGroupComponent& group, UINode& node) {
    const glm::vec4& pad = group.padding;
    float x = pad.x;
    bool first = true;
    for (const auto& child : node.Children()) {
        if (!child->ActiveSelf()) continue;
        if (!first) x += group.spacing;
        first = false;
        RectPlacement& r = child->rect;
        const float width = r.sizeDelta.x;
        r.anchorMin.x = 0.0f;
        r.anchorMax.x = 0.0f;
        if (group.childForceExpandHeight) {
            r.anchorMin.y = 0.0f;
            r.anchorMax.y = 1.0f;
            r.sizeDelta.y = -(pad.z + pad.w);
            // Heights count from the bottom, so bottom padding pushes up and top padding pulls
            // down: 10 at the bottom and 30 at the top shift a centred pivot by -10.
            r.anchoredPosition.y = pad.w * (1.0f - r.pivot.y) - pad.z * r.pivot.y;
        }
        r.anchoredPosition.x = x + width * r.pivot.x;
        x += width;
    }
    if (group.fitContentWidth) node.rect.sizeDelta.x = x + pad.y;
}

void WidgetSubsystem::SyncParts(GameObject& go, UINode& node) {
    const auto* img = go.GetComponent<ImageComponent>();
    const auto* txt = go.GetComponent<TextComponent>();
    // An enabled image wins over an enabled text. The other kind must be removed first, because a
    // widget with one graphic throws when given the other. The whole graphic is copied each pass,
    // so changes made directly on the widget's copy do not last.
    if (img && img->IsEnabled()) {
        if (node.GetText()) node.RemoveGraphic();
        node.AddImage() = static_cast<const UIImage&>(*img);
    } else if (txt && txt->IsEnabled()) {
        if (node.GetImage()) node.RemoveGraphic();
        node.AddText() = static_cast<const Text&>(*txt);
    } else {
        node.RemoveGraphic();
    }

    auto* bc = go.GetComponent<ButtonComponent>();
    if (bc && bc->IsEnabled()) {
        // Listeners are added only when the button is new or not yet tied to this component.
        // Adding them every pass would make one click fire several times.
        const bool fresh = !node.GetButton() || bc->node_ != node.Id();
        Button& b = node.AddButton();
        if (fresh) {
            b.onClick.RemoveAllListeners();
            // The Ref, unlike a raw pointer, lets the listener notice that the component is gone
            // by the time of the click.
            b.onClick.AddListener([ref = Ref<ButtonComponent>(bc)] {
                if (ButtonComponent* c = ref.Get(); c && !c->IsDestroyRequested()) c->onClick.Invoke();
            });
            bc->node_ = node.Id();
        }
        b.interactable = bc->interactable;
        b.normalColor = bc->normalColor;
        b.pressedColor = bc->pressedColor;
        b.disabledColor = bc->disabledColor;
    } else {
        node.RemoveButton();
    }

    auto* sc = go.GetComponent<ScrollRectComponent>();
    if (sc && sc->IsEnabled()) {
        const bool fresh = !node.GetScrollRect() || sc->node_ != node.Id();
        ScrollRect& s = node.AddScrollRect();
        if (fresh) {
            Ref<ScrollRectComponent> ref(sc);
            s.onValueChanged.AddListener([ref](glm::vec2 v) {
                if (ScrollRectComponent* c = ref.Get()) c->onValueChanged.Invoke(v);
            });
            s.onBeginDrag.AddListener([ref] {
                if (ScrollRectComponent* c = ref.Get()) c->onBeginDrag.Invoke();
            });
            s.onEndDrag.AddListener([ref] {
                if (ScrollRectComponent* c = ref.Get()) c->onEndDrag.Invoke();
            });
            sc->node_ = node.Id();
        }
        // Only settings are copied. Velocity and drag state stay in the widget's ScrollRect, so a
        // sync does not interrupt a scroll in progress.
        s.horizontal = sc->horizontal;
        s.vertical = sc->vertical;
        s.movementType = sc->movementType;
        s.elasticity = sc->elasticity;
        s.inertia = sc->inertia;
        s.decelerationRate = sc->decelerationRate;
    } else {
        node.RemoveScrollRect();
    }
}

void WidgetSubsystem::WriteBack() {
    for (RectTransform* rt : InstanceList<RectTransform>::Items()) {
        // Rectangles the last Sync did not reach have no current layout to copy.
        if (rt->seenPass_ != pass_) continue;
        UINode* node = widgets_.Find(rt->node_);
        if (!node) continue;
        const glm::vec2 size = node->LocalSize();
        // The rectangle is relative to the pivot: a size of 200 by 100 with pivot (0.5, 0.25)
        // starts at (-100, -25).
        rt->localRect_ = UIRect{-size.x * node->rect.pivot.x, -size.y * node->rect.pivot.y, size.x, size.y};
        rt->screenRect_ = node->ScreenRect();
        const glm::vec2 pivotScreen = node->LocalToScreen(glm::vec2(0.0f));
        if (!node->Parent()) {
            // The canvas root: pixels (overlay) or the camera's plane, at the canvas's scale.
            const Canvas& c = node->GetCanvas();
            if (c.UsesCamera()) {
                rt->SetPosition(c.CanvasToWorld(c.ScreenToCanvas(pivotScreen)));
            } else {
                rt->SetPosition({pivotScreen.x, pivotScreen.y, 0.0f});
                // Children's local positions are in canvas units, so the root's scale turns them
                // into pixels: at scale 2, a child 10 units away lies 20 pixels away.
                rt->SetLocalScale({c.ScaleFactor(), c.ScaleFactor(), 1.0f});
            }
            continue;
        }
        // The next Sync copies this value into the widget again, so without this line scrolled
        // content would jump back.
        rt->anchoredPosition = node->rect.anchoredPosition;  // scroll rects move their content
        const glm::vec2 local = node->Parent()->ScreenToLocal(pivotScreen);
        // Under a parent scaled to zero (a panel before its reveal) the local point is undefined; writing it
        // would turn the next pass's move into NaN for good.
        if (!std::isfinite(local.x) || !std::isfinite(local.y)) {
            // Dropping the baseline makes the next Sync skip the comparison for this rectangle.
            rt->written_ = false;
            continue;
        }
        // Layout is two-dimensional, so a depth set elsewhere is kept.
        const float z = rt->GetLocalPosition().z;
        rt->SetLocalPosition({local.x, local.y, z});
        // Read back from the transform instead of taken from local, so that an untouched position
        // later compares as exactly unchanged.
        rt->writtenLocal_ = rt->GetLocalPosition();
        rt->written_ = true;
    }
}

}  // namespace engine
