/*
 * Scrolls by shifting the content's anchoredPosition and laying the widgets out again, so bounds
 * read after a move are current. Positions are compared in canvas units. BeginDrag records the
 * starting point, Drag places the content relative to it, and LateUpdate measures the velocity
 * during a drag and afterwards glides or springs the content. Drags, setters and LateUpdate finish
 * in Refresh, which tells listeners when the normalised position has changed.
 */
#include "engine/widgets/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/widgets/UINode.h"
#include "engine/widgets/WidgetSystem.h"

namespace engine {

namespace {

// Maps an overshoot to a resisted one that keeps its sign and approaches viewSize without reaching
// it. In a view of 100, an overshoot of 100 yields 100 * (1 - 1 / 1.55), about 35.5.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0.0f ? -1.0f : 1.0f);
}

// Critically damped spring towards target (the usual game smoothing step).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps the division below defined when elasticity is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    // A step that would pass the target stops on it, and the velocity becomes 0.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = dt > 0.0f ? (output - target) / dt : 0.0f;
    }
    return output;
}

}  // namespace

ScrollRect::Bounds ScrollRect::ComputeBounds() const {
    Bounds b;
    const UINode* view = viewport ? system_->Find(viewport) : node_;
    const UINode* c = content ? system_->Find(content) : nullptr;
    if (!view || !c) return b;
    const UIRect& vr = view->CanvasRect();
    const UIRect& cr = c->CanvasRect();
    b.viewMin = vr.Min();
    b.viewMax = vr.Max();
    b.contentMin = cr.Min();
    b.contentMax = cr.Max();
    b.scale = c->Parent() ? c->Parent()->LossyScale() : glm::vec2(1.0f);
    b.valid = true;
    return b;
}

glm::vec2 ScrollRect::NormalizedFrom(const Bounds& b) const {
    glm::vec2 n{0.0f};
    for (int i = 0; i < 2; ++i) {
        // The part of the content that does not fit in the view. Content 300 tall in a view of 100
        // hides 200; with its bottom edge 50 below the view's, the result is 50 / 200 = 0.25.
        // Content that fits has no range to divide by and reports 0 or 1.
        const float hidden = (b.contentMax[i] - b.contentMin[i]) - (b.viewMax[i] - b.viewMin[i]);
        if (hidden <= 0.0f)
            n[i] = b.viewMin[i] > b.contentMin[i] + 0.001f ? 1.0f : 0.0f;
        else
            n[i] = (b.viewMin[i] - b.contentMin[i]) / hidden;
    }
    return n;
}

glm::vec2 ScrollRect::OutOfBounds(const Bounds& b, glm::vec2 delta) const {
    glm::vec2 offset{0.0f};
    if (movementType == MovementType::Unrestricted) return offset;
    for (int i = 0; i < 2; ++i) {
        if ((i == 0 && !horizontal) || (i == 1 && !vertical)) continue;
        float cMin = b.contentMin[i] + delta[i];
        float cMax = b.contentMax[i] + delta[i];
        const float viewSize = b.viewMax[i] - b.viewMin[i];
        // Padding short content to the view's length lets the same edge checks serve both cases.
        // Content at 20..80 in a vertical view 0..100 becomes -20..80 and gets offset 20, which
        // puts its top at 100.
        const float excess = viewSize - (cMax - cMin);
        if (excess > 0.0f) {
            // Content smaller than the view rests at its top (vertical) or left (horizontal) edge.
            if (i == 1)
                cMin -= excess;
            else
                cMax += excess;
        }
        const float minOffset = b.viewMin[i] - cMin;
        const float maxOffset = b.viewMax[i] - cMax;
        // The small tolerance keeps rounding errors from counting as out of bounds and starting
        // the spring.
        if (minOffset < -0.001f)
            offset[i] = minOffset;
        else if (maxOffset > 0.001f)
            offset[i] = maxOffset;
    }
    return offset;
}

void ScrollRect::MoveContentBy(glm::vec2 canvasDelta) {
    if (!horizontal) canvasDelta.x = 0.0f;
    if (!vertical) canvasDelta.y = 0.0f;
    UINode* c = content ? system_->Find(content) : nullptr;
    if (!c || (canvasDelta.x == 0.0f && canvasDelta.y == 0.0f)) return;
    const glm::vec2 scale = c->Parent() ? c->Parent()->LossyScale() : glm::vec2(1.0f);
    // anchoredPosition is in units of the content's parent: a canvas move of 30 under a parent
    // scale of 2 adds 15.
    c->rect.anchoredPosition += canvasDelta / scale;
    // Callers read the bounds again straight after moving, so the layout cannot wait for the next
    // pass.
    system_->Layout();
}

glm::vec2 ScrollRect::NormalizedPosition() const {
    const Bounds b = ComputeBounds();
    return b.valid ? NormalizedFrom(b) : glm::vec2(0.0f);
}

void ScrollRect::SetNormalizedPosition(glm::vec2 value) {
    SetHorizontalNormalizedPosition(value.x);
    SetVerticalNormalizedPosition(value.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    Bounds b = ComputeBounds();
    if (!b.valid) return;
    const float hidden = (b.contentMax.x - b.contentMin.x) - (b.viewMax.x - b.viewMin.x);
    // The value is not clamped: with 200 hidden, 0.25 puts the content's left edge 50 before the
    // view's, and 1.1 scrolls 20 past the end.
    const float target = b.viewMin.x - value * hidden;
    // MoveContentBy drops movement on a disabled axis, so the flag is raised during the call to
    // let code scroll an axis that users cannot drag.
    const bool was = horizontal;
    horizontal = true;
    MoveContentBy({target - b.contentMin.x, 0.0f});
    horizontal = was;
    Refresh();
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    Bounds b = ComputeBounds();
    if (!b.valid) return;
    const float hidden = (b.contentMax.y - b.contentMin.y) - (b.viewMax.y - b.viewMin.y);
    const float target = b.viewMin.y - value * hidden;
    const bool was = vertical;
    vertical = true;
    MoveContentBy({0.0f, target - b.contentMin.y});
    vertical = was;
    Refresh();
}

void ScrollRect::BeginDrag(glm::vec2 canvasPoint) {
    Bounds b = ComputeBounds();
    if (!b.valid) return;
    dragging_ = true;
    velocity = {0.0f, 0.0f};
    dragStartPointer_ = canvasPoint;
    // Stored as the content's lower-left corner in canvas units, the same measure Drag compares it
    // with.
    dragStartContent_ = b.contentMin;
    prevContent_ = b.contentMin;
    onBeginDrag.Invoke();
}

void ScrollRect::Drag(glm::vec2 canvasPoint) {
    if (!dragging_) return;
    Bounds b = ComputeBounds();
    if (!b.valid) return;
    // Measuring from the start of the drag instead of the last move keeps edge resistance from
    // adding up over successive moves.
    glm::vec2 target = dragStartContent_ + (canvasPoint - dragStartPointer_);
    glm::vec2 delta = target - b.contentMin;
    const glm::vec2 offset = OutOfBounds(b, delta);
    // This brings the target back to the edge; Elastic then returns part of the overshoot. Dragged
    // 100 too far in a view of 100, the content rests about 35.5 past the edge.
    target += offset;
    if (movementType == MovementType::Elastic) {
        for (int i = 0; i < 2; ++i)
            if (offset[i] != 0.0f) target[i] -= RubberDelta(offset[i], b.viewMax[i] - b.viewMin[i]);
    }
    MoveContentBy(target - b.contentMin);
    Refresh();
}

void ScrollRect::EndDrag() {
    if (!dragging_) return;
    dragging_ = false;
    onEndDrag.Invoke();
}

void ScrollRect::LateUpdate(float dt) {
    Bounds b = ComputeBounds();
    // The negated test also rejects NaN, and dt is a divisor below.
    if (!b.valid || !(dt > 0.0f)) return;
    const glm::vec2 offset = OutOfBounds(b, glm::vec2(0.0f));
    if (!dragging_ && (offset != glm::vec2(0.0f) || velocity != glm::vec2(0.0f))) {
        glm::vec2 pos = b.contentMin;
        for (int i = 0; i < 2; ++i) {
            if (movementType == MovementType::Elastic && offset[i] != 0.0f) {
                float v = velocity[i];
                pos[i] = SmoothDamp(pos[i], pos[i] + offset[i], v, elasticity, dt);
                if (std::abs(v) < 1.0f) v = 0.0f;
                velocity[i] = v;
            } else if (inertia) {
                // Using dt as the exponent makes the decay independent of frame rate: two
                // half-second steps leave the same share as one full second.
                velocity[i] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity[i]) < 1.0f) velocity[i] = 0.0f;
                pos[i] += velocity[i] * dt;
            } else {
                velocity[i] = 0.0f;
            }
        }
        if (!horizontal) velocity.x = 0.0f;
        if (!vertical) velocity.y = 0.0f;
        // Cuts back a glide that would carry the content past its edge in this step.
        if (movementType == MovementType::Clamped) pos += OutOfBounds(b, pos - b.contentMin);
        MoveContentBy(pos - b.contentMin);
        b = ComputeBounds();
    }
    if (dragging_ && inertia) {
        const glm::vec2 now = (b.contentMin - prevContent_) / dt;
        // Smooths the measured speed so one uneven frame does not decide the glide: a dt of 0.02
        // takes a fifth of the difference, 0.1 or more takes all of it.
        velocity += (now - velocity) * std::min(1.0f, dt * 10.0f);
    }
    prevContent_ = b.contentMin;
    Refresh();
}

void ScrollRect::Refresh() {
    Bounds b = ComputeBounds();
    if (!b.valid) return;
    const glm::vec2 n = NormalizedFrom(b);
    if (!hasNormalized_ || std::abs(n.x - normalized_.x) > 1e-6f || std::abs(n.y - normalized_.y) > 1e-6f) {
        // The first reading only sets the baseline. The new value is stored before the handlers
        // run, so one that scrolls again is compared with it.
        const bool report = hasNormalized_;
        normalized_ = n;
        hasNormalized_ = true;
        if (report) onValueChanged.Invoke(n);
    }
}

}  // namespace engine
