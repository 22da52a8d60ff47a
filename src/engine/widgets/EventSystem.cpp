/*
 * Process raycasts the mouse and the touches, then drives Press, Move and Release on one Pointer
 * record per id. Press remembers the nearest button and scroll rect at or above the hit widget,
 * and a drag past the threshold can take the pointer from the button. Records hold node ids that
 * are looked up again at each use, since the tree may change between steps. The pressed counts of
 * buttons are rebuilt last, from the pointers still down.
 */
#include "engine/widgets/EventSystem.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/input/Input.h"
#include "engine/widgets/WidgetSystem.h"

namespace engine {

namespace {

// The nearest widget at or above the node that has a button / a scroll rect.
UINode* ButtonOf(WidgetSystem& w, std::uint64_t id) {
    for (UINode* n = w.Find(id); n; n = n->Parent())
        if (n->GetButton()) return n;
    return nullptr;
}

UINode* ScrollOf(WidgetSystem& w, std::uint64_t id) {
    for (UINode* n = w.Find(id); n; n = n->Parent())
        if (n->GetScrollRect()) return n;
    return nullptr;
}

std::uint64_t IdOf(const UINode* n) {
    return n ? n->Id() : 0;
}

}  // namespace

// The returned reference holds only until Get adds another pointer, because push_back may move the
// records.
EventSystem::Pointer& EventSystem::Get(int id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return p;
    pointers_.push_back(Pointer{});
    pointers_.back().id = id;
    return pointers_.back();
}

const EventSystem::Pointer* EventSystem::Find(int id) const {
    for (const Pointer& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    return HoveredNode(pointerId) != 0;
}

std::uint64_t EventSystem::HoveredNode(int pointerId) const {
    const Pointer* p = Find(pointerId);
    // The id dates from the last Process call, so a widget destroyed since then has to be looked
    // up and reported as 0.
    if (!p || !widgets_.Find(p->hovered)) return 0;
    return p->hovered;
}

void EventSystem::Press(Pointer& p) {
    p.down = true;
    p.pressPosition = p.position;
    p.dragging = false;
    p.press = IdOf(ButtonOf(widgets_, p.hovered));
    p.drag = IdOf(ScrollOf(widgets_, p.hovered));
    p.eligibleForClick = p.press != 0;
    // Touching content that is still gliding stops it at once, even if no drag follows.
    if (UINode* s = widgets_.Find(p.drag)) s->GetScrollRect()->StopMovement();
}

void EventSystem::Move(Pointer& p) {
    if (!p.down) return;
    UINode* scroll = widgets_.Find(p.drag);
    if (!scroll) return;
    ScrollRect& sr = *scroll->GetScrollRect();
    const glm::vec2 canvasPoint = scroll->GetCanvas().ScreenToCanvas(p.position);
    if (!p.dragging) {
        // The distance is in screen pixels, not canvas units. With a threshold of 10, a move of
        // (6, 8) is exactly 10 and starts the drag.
        if (glm::distance(p.position, p.pressPosition) < pixelDragThreshold) return;
        p.dragging = true;
        // When the button and the scroll rect sit on the same node the ids are equal, and the
        // press stays eligible for a click.
        if (p.press != p.drag) {
            // A drag takes the pointer from the button it pressed: no click on release.
            p.press = 0;
            p.eligibleForClick = false;
        }
        // The drag starts from the current point rather than the press point, so the content does
        // not jump by the threshold distance.
        sr.BeginDrag(canvasPoint);
        return;
    }
    sr.Drag(canvasPoint);
}

void EventSystem::Release(Pointer& p, bool canceled) {
    if (!p.down) return;
    p.down = false;
    // The click is decided from a copy before the press state is cleared, and needs the pointer to
    // be over the same button it pressed. The handler runs last, when the record is already reset.
    const std::uint64_t press = p.press;
    const bool click =
        !canceled && p.eligibleForClick && press != 0 && IdOf(ButtonOf(widgets_, p.hovered)) == press;
    p.press = 0;
    p.eligibleForClick = false;
    if (p.dragging) {
        p.dragging = false;
        if (UINode* s = widgets_.Find(p.drag)) s->GetScrollRect()->EndDrag();
    }
    p.drag = 0;
    if (!click) return;
    UINode* n = widgets_.Find(press);
    if (n && n->ActiveInHierarchy() && n->GetButton()->interactable) n->GetButton()->onClick.Invoke();
}

void EventSystem::Process(const Input& input) {
    for (Pointer& p : pointers_) p.seen = false;

    Pointer& mouse = Get(-1);
    mouse.seen = true;
    mouse.position = input.MousePosition();
    mouse.hovered = widgets_.Raycast(mouse.position);
    if (input.TouchCount() == 0) {
        if (input.GetMouseButtonDown(0)) Press(Get(-1));
        if (input.GetMouseButton(0) || input.GetMouseButtonUp(0)) Move(Get(-1));
        if (input.GetMouseButtonUp(0)) Release(Get(-1), false);
    }

    for (const Touch& t : input.Touches()) {
        Pointer& p = Get(t.fingerId);
        p.seen = true;
        p.position = t.position;
        p.hovered = widgets_.Raycast(t.position);
        switch (t.phase) {
            case TouchPhase::Began:
                // A touch that begins while its id is still down cancels the earlier press, which
                // ends its drag without a click.
                if (p.down) Release(Get(t.fingerId), true);
                Press(Get(t.fingerId));
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                Move(p);
                break;
            case TouchPhase::Ended:
                // The last position is applied before the release, so a final jump past the
                // threshold becomes a drag instead of a click.
                Move(p);
                Release(Get(t.fingerId), false);
                break;
            case TouchPhase::Canceled:
                Release(p, true);
                break;
        }
    }

    // Touches that went away without an end are cancelled.
    for (Pointer& p : pointers_)
        if (!p.seen) Release(p, true);
    std::erase_if(pointers_, [](const Pointer& p) { return !p.seen; });

    // Pressed tint: a button is pressed while a pointer that pressed it is down over it.
    for (std::uint64_t id : pressedButtons_)
        if (UINode* n = widgets_.Find(id)) n->GetButton()->pressedBy_ = 0;
    pressedButtons_.clear();
    for (const Pointer& p : pointers_) {
        if (!p.down || p.press == 0) continue;
        UINode* b = ButtonOf(widgets_, p.hovered);
        if (!b || b->Id() != p.press) continue;
        b->GetButton()->pressedBy_++;
        pressedButtons_.push_back(b->Id());
    }
}

}  // namespace engine
