#pragma once

// PagedScrollViewMono: a horizontal pager of full-screen pages over a scroll rect.

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/widgets/WidgetComponents.h"

namespace kel {

// A horizontal pager over a scroll rect whose content holds full-screen pages side by side (a
// HorizontalLayoutGroup on the content places them). A released drag changes the page when it went past
// pageChangeThreshold of a page, or lands on the nearest page; between drags the view slides to the
// current page, slowing as it nears it.
class PagedScrollViewMono : public engine::Component {
public:
    engine::Ref<engine::CanvasComponent> canvas;
    engine::Ref<engine::ScrollRectComponent> scrollRect;
    float snapSpeedMultiplier = 5.0f;
    float snapSpeedMin = 1.0f;         // normalised units per second
    float pageChangeThreshold = 0.1f;  // share of a page; smaller makes a page change easier
    int currentPageIdx = 0;
    std::vector<engine::Ref<engine::RectTransform>> pages;
    bool onDrag = false;
    bool onDragEnd = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Sizes every page to the screen in canvas units.
    void Setup() { UpdatePageSizes(); }
    void UpdatePageSizes();
    // Pages outside the list are brought into it.
    void SetPage(int pageIdx, bool animate);

    float GetPageNormalizedPos(int pageIdx) const;
    // 1 when the view rests on the page, 0 one page or more away.
    float GetNormalizedDistanceToScrollPos(int pageIdx) const;
    int PageCount() const { return static_cast<int>(pages.size()); }

    void OnBeginDrag() { onDrag = true; }
    void OnEndDrag() {
        onDrag = false;
        onDragEnd = true;
    }

private:
    std::uint32_t beginToken_ = 0;
    std::uint32_t endToken_ = 0;
};

}  // namespace kel
