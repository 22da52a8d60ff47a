/*
 * Keeps a sliding window of item widgets in a scroll rect. Setup makes the first window and Update
 * sets the starting position once layout has run; after that, Update swaps items at the edges
 * through Edge whenever the user is not dragging. CreateItem and DestroyItem keep three things in
 * step: the items vector, itemIdxMap and the children of the content. Edge relies on this to find
 * the next index from the first or last item.
 */
#include "ui/InfiniteScrollViewMono.h"

#include <algorithm>

#include "engine/Log.h"

namespace kel {

namespace {
using Direction = InfiniteScrollViewSettings::Direction;

float HeightOf(const engine::GameObject& go) {
    const auto* rt = dynamic_cast<const engine::RectTransform*>(&go.GetTransform());
    return rt ? rt->sizeDelta.y : 0.0f;
}
}  // namespace

engine::RectTransform* InfiniteScrollViewMono::Content() const {
    const engine::ScrollRectComponent* s = scrollRect.Get();
    return s ? s->content.Get() : nullptr;
}

float InfiniteScrollViewMono::Spacing() const {
    const engine::VerticalLayoutGroupComponent* group = verticalLayoutGroup.Get();
    return group ? group->spacing : 0.0f;
}

float InfiniteScrollViewMono::Hidden() const {
    const engine::ScrollRectComponent* s = scrollRect.Get();
    const engine::RectTransform* content = Content();
    if (!s || !content) return 0.0f;
    const engine::RectTransform* view = s->viewport.Get();
    // Without a viewport of its own, the scroll rect's own rectangle is the visible area.
    if (view == nullptr)
        view = dynamic_cast<const engine::RectTransform*>(&s->GetGameObject().GetTransform());
    return view ? content->GetRect().height - view->GetRect().height : 0.0f;
}

void InfiniteScrollViewMono::Setup(InfiniteScrollViewSettings newSettings) {
    settings = std::move(newSettings);
    engine::RectTransform* content = Content();
    if (content == nullptr) {
        engine::Log::Error(
            "[InfiniteScrollViewMono] {}: field scrollRect: expected a scroll rect with a content",
            GetGameObject().GetName());
        return;
    }
    verticalLayoutGroup = engine::Ref<engine::VerticalLayoutGroupComponent>(
        content->GetGameObject().GetComponent<engine::VerticalLayoutGroupComponent>());
    const int total = std::max(0, settings.numberOfItems);
    const int live = std::clamp(settings.numberOfLiveItems, 0, total);
    // The window is pulled back to fit: with 20 items, 10 live and a first index of 15, it starts
    // at 11. The inner max keeps the upper bound at 1 for an empty list, as clamp needs ordered
    // bounds.
    const int first = std::clamp(settings.firstItemIdx, 1, std::max(1, total - live + 1));
    const bool bottomToTop = settings.direction == Direction::BottomToTop;
    // For BottomToTop each item goes above the one before, so the lowest index ends up at the
    // bottom.
    for (int i = 0; i < live; ++i) CreateItem(first + i, bottomToTop);
    positionPending_ = true;
}

engine::GameObject* InfiniteScrollViewMono::CreateItem(int idx, bool addToTop) {
    engine::RectTransform* content = Content();
    if (!content || !settings.createNewItemDelegate) return nullptr;
    engine::GameObject* go = settings.createNewItemDelegate(idx);
    if (go == nullptr) return nullptr;
    engine::Transform& t = go->GetTransform();
    t.SetParent(content, false);
    itemIdxMap[go] = idx;
    // The vector and the sibling order change together, because items is read as the order on
    // screen.
    if (addToTop) {
        t.SetSiblingIndex(0);
        items.insert(items.begin(), engine::Ref<engine::GameObject>(*go));
    } else {
        t.SetSiblingIndex(content->GetChildCount() - 1);
        items.emplace_back(*go);
    }
    return go;
}

int InfiniteScrollViewMono::DestroyItem(engine::GameObject& item) {
    const auto it = itemIdxMap.find(&item);
    if (it == itemIdxMap.end()) return 0;
    // Copied before the erase, which invalidates the iterator. The bookkeeping is finished before
    // the delegate runs, since that may destroy the widget.
    const int idx = it->second;
    itemIdxMap.erase(it);
    std::erase_if(items, [&item](const engine::Ref<engine::GameObject>& r) { return r.Get() == &item; });
    // Out of the layout at once, though the object itself may go only at the end of the frame.
    item.SetActive(false);
    if (settings.destroyItemDelegate) settings.destroyItemDelegate(item, idx);
    return idx;
}

int InfiniteScrollViewMono::TopItemIdx() const {
    if (items.empty()) return 0;
    // A front item missing from the map also gives 0, which is free to mean "none" because indices
    // start at 1; Edge stops on it.
    const auto it = itemIdxMap.find(items.front().Get());
    return it == itemIdxMap.end() ? 0 : it->second;
}

int InfiniteScrollViewMono::BottomItemIdx() const {
    if (items.empty()) return 0;
    const auto it = itemIdxMap.find(items.back().Get());
    return it == itemIdxMap.end() ? 0 : it->second;
}

void InfiniteScrollViewMono::Update() {
    engine::ScrollRectComponent* s = scrollRect.Get();
    if (s == nullptr) return;
    if (positionPending_) {
        // Once the items are laid out.
        const engine::GameObject* first = items.empty() ? nullptr : items.front().Get();
        const auto* rt = first ? dynamic_cast<const engine::RectTransform*>(&first->GetTransform()) : nullptr;
        // A node id of 0 means the first item is not laid out yet, so the position waits for a
        // later frame. An empty list does not wait.
        if (rt != nullptr && rt->NodeId() == 0) return;
        positionPending_ = false;
        s->SetVerticalNormalizedPosition(settings.direction == Direction::BottomToTop ? 0.0f : 1.0f);
        return;
    }
    if (!s->IsDragging()) VerticalLayoutUpdate();
}

// One swap at the top (top) or bottom edge; false when there is nothing to swap.
bool InfiniteScrollViewMono::Edge(bool top) {
    engine::ScrollRectComponent* s = scrollRect.Get();
    const float p = s->GetVerticalNormalizedPosition();
    // Written as negated comparisons so that a NaN position also counts as "not past the
    // threshold".
    if (top ? !(p > settings.infiniteScrollTopThreshold) : !(p < settings.infiniteScrollBottomThreshold))
        return false;
    if (items.empty()) return false;
    const bool bottomToTop = settings.direction == Direction::BottomToTop;
    const int a = top ? TopItemIdx() : BottomItemIdx();
    // Indices grow upwards for BottomToTop, downwards otherwise.
    const int next = (top == bottomToTop) ? a + 1 : a - 1;
    if (a == 0 || next < 1 || next > settings.numberOfItems) return false;
    const float hidden = Hidden();  // taken before the removal
    if (!(hidden > 0.0f)) return false;
    // The item to remove is looked up before a new one is made, so a failure here leaves the
    // window at its size.
    engine::GameObject* far = top ? items.back().Get() : items.front().Get();
    if (far == nullptr) return false;
    const glm::vec2 velocity = s->GetVelocity();
    engine::GameObject* made = CreateItem(next, top);
    if (made == nullptr) return false;
    // Content above the view grows by the new item at the top edge, or shrinks by the removed one
    // at the bottom edge. Dividing by the scrollable height turns that into normalized units:
    // height 100, spacing 10 and hidden 1100 give 0.1, so 0.75 becomes 0.65 at the top and 0.25
    // becomes 0.35 at the bottom. It must be worked out before far is handed over for disposal.
    const float shift = ((top ? HeightOf(*made) : HeightOf(*far)) + Spacing()) / hidden;
    DestroyItem(*far);
    s->SetVerticalNormalizedPosition(top ? p - shift : p + shift);
    // Puts back the speed read before the swap, so that scrolling carries on after the position
    // was set.
    s->SetVelocity(velocity);
    return true;
}

void InfiniteScrollViewMono::VerticalLayoutUpdate() {
    // Edge uses scrollRect without a check of its own, so this guard must come first.
    if (scrollRect.Get() == nullptr) return;
    // Each swap moves the position away from its edge, so the loop ends when it is back inside the
    // threshold, when no item is left to add, or when the frame's limit is reached. The top and
    // bottom edges each have the full limit.
    for (int i = 0; i < settings.nMaxItemGenerationPerFrame; ++i)
        if (!Edge(true)) break;
    for (int i = 0; i < settings.nMaxItemGenerationPerFrame; ++i)
        if (!Edge(false)) break;
}

}  // namespace kel
