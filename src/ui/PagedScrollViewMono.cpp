/*
 * Keeps currentPageIdx and the scroll rect's horizontal position in step. The drag listeners just
 * set flags; Update reads them, picks a page after a release and then moves the view toward it by
 * a time-scaled step. LateUpdate clears the release flag so that one release is not handled again
 * in later frames. Positions run from 0 at the first page to 1 at the last.
 */
#include "ui/PagedScrollViewMono.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "ui/UIMath.h"

namespace kel {

void PagedScrollViewMono::Awake() {
    engine::ScrollRectComponent* s = scrollRect.Get();
    if (s == nullptr) return;
    // The listeners hold a Ref and not a raw this, so a call after the component is gone finds
    // null and does nothing.
    engine::Ref<PagedScrollViewMono> self(*this);
    beginToken_ = s->onBeginDrag.AddListener([self] {
        if (PagedScrollViewMono* m = self.Get()) m->OnBeginDrag();
    });
    endToken_ = s->onEndDrag.AddListener([self] {
        if (PagedScrollViewMono* m = self.Get()) m->OnEndDrag();
    });
}

void PagedScrollViewMono::Start() {
    Setup();
}

void PagedScrollViewMono::OnDestroy() {
    if (engine::ScrollRectComponent* s = scrollRect.Get()) {
        s->onBeginDrag.RemoveListener(beginToken_);
        s->onEndDrag.RemoveListener(endToken_);
    }
}

void PagedScrollViewMono::UpdatePageSizes() {
    const engine::CanvasComponent* c = canvas.Get();
    if (c == nullptr) return;
    const glm::vec2 size = UIMath::CalculateFullScreenPageDeltaSize(*c);
    for (const auto& page : pages)
        if (engine::RectTransform* rt = page.Get()) rt->sizeDelta = size;
}

float PagedScrollViewMono::GetPageNormalizedPos(int pageIdx) const {
    // A single page rests at 0; there is nothing to divide.
    const int n = PageCount();
    return n > 1 ? static_cast<float>(pageIdx) / static_cast<float>(n - 1) : 0.0f;
}

// With 5 pages, page 2 rests at 0.5; with the view at 0.4375 the gap is 0.0625 * 4 = 0.25 of a
// page, which gives 0.75.
float PagedScrollViewMono::GetNormalizedDistanceToScrollPos(int pageIdx) const {
    const engine::ScrollRectComponent* s = scrollRect.Get();
    const int n = PageCount();
    if (s == nullptr || n <= 1) return pageIdx == 0 ? 1.0f : 0.0f;
    const float d = std::abs(GetPageNormalizedPos(pageIdx) - s->GetHorizontalNormalizedPosition());
    return 1.0f - std::clamp(d * static_cast<float>(n - 1), 0.0f, 1.0f);
}

void PagedScrollViewMono::SetPage(int pageIdx, bool animate) {
    // The inner max keeps the upper bound at 0 for an empty list, since std::clamp needs a low
    // bound that is not above the high one.
    currentPageIdx = std::clamp(pageIdx, 0, std::max(0, PageCount() - 1));
    if (animate) return;
    if (engine::ScrollRectComponent* s = scrollRect.Get())
        s->SetHorizontalNormalizedPosition(GetPageNormalizedPos(currentPageIdx));
}

void PagedScrollViewMono::Update() {
    engine::ScrollRectComponent* s = scrollRect.Get();
    const int n = PageCount();
    if (s == nullptr || n <= 1) return;
    const float step = 1.0f / static_cast<float>(n - 1);
    const float p = s->GetHorizontalNormalizedPosition();
    if (onDragEnd) {
        const int nearest = static_cast<int>(std::nearbyint(p / step));  // halves to the even neighbour
        if (nearest == currentPageIdx) {
            // With 5 pages, step is 0.25 and the default threshold comes to 0.025. A release at
            // 0.53 from page 2 (at 0.5) still has 2 as its nearest page, but 0.03 is past the
            // threshold, so page 3 is chosen.
            if (std::abs(p - GetPageNormalizedPos(nearest)) > step * pageChangeThreshold)
                currentPageIdx += p >= GetPageNormalizedPos(nearest) ? 1 : -1;
        } else {
            currentPageIdx = nearest;
        }
        // A pull beyond the first or last page would otherwise step to -1 or n.
        currentPageIdx = std::clamp(currentPageIdx, 0, n - 1);
    }
    if (onDrag) return;
    const float target = GetPageNormalizedPos(currentPageIdx);
    // At the defaults the floor of 1.0 takes over once the gap is under 0.2; without it the view
    // would only creep toward the target.
    const float speed =
        std::max(snapSpeedMin, std::abs(p - target) * snapSpeedMultiplier) * engine::Time::DeltaTime();
    // A gap within one step is closed exactly, so the view does not overshoot and swing around the
    // target.
    if (std::abs(target - p) <= speed) {
        if (p != target) s->SetHorizontalNormalizedPosition(target);
    } else {
        s->SetHorizontalNormalizedPosition(p + (target > p ? speed : -speed));
    }
    // The pager drives the position; the scroll rect's own inertia would fight it.
    s->SetVelocity({0.0f, s->GetVelocity().y});
}

void PagedScrollViewMono::LateUpdate() {
    onDragEnd = false;
}

}  // namespace kel
