#pragma once

// InfiniteScrollViewMono: an endless scroll view that makes and destroys items as they scroll.

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/widgets/WidgetComponents.h"

namespace kel {

// How an endless list is filled. Item indices run from 1 to numberOfItems.
struct InfiniteScrollViewSettings {
    enum class Direction { TopToBottom = 0, BottomToTop = 1 };

    int firstItemIdx = 1;
    int numberOfLiveItems = 10;
    int numberOfItems = 10;
    Direction direction = Direction::TopToBottom;
    // Makes the widget of one item (a scene object with a RectTransform of fixed height); the list puts it
    // under the scroll content.
    std::function<engine::GameObject*(int itemIdx)> createNewItemDelegate;
    // Disposes of an item widget the list no longer shows (destroys or pools it).
    std::function<void(engine::GameObject& go, int itemIdx)> destroyItemDelegate;
    float infiniteScrollTopThreshold = 0.7f;
    float infiniteScrollBottomThreshold = 0.3f;
    int nMaxItemGenerationPerFrame = 10;
};

// An endless vertical list over a scroll rect: only numberOfLiveItems widgets exist; as the view nears an
// edge, an item is made at that edge and one taken from the other, and the content moves by as much, so what
// the player sees does not jump and the scrolling goes on. The scroll content carries a VerticalLayoutGroup.
class InfiniteScrollViewMono : public engine::Component {
public:
    engine::Ref<engine::ScrollRectComponent> scrollRect;
    InfiniteScrollViewSettings settings;
    engine::Ref<engine::VerticalLayoutGroupComponent> verticalLayoutGroup;
    std::vector<engine::Ref<engine::GameObject>> items;  // top to bottom
    std::unordered_map<const engine::GameObject*, int> itemIdxMap;

    // Creates the first window of items and puts the view at its start (the bottom for BottomToTop, the top
    // otherwise; applied once the items are laid out). A list shorter than the window makes every item; a
    // window that would run past the last item starts earlier.
    void Setup(InfiniteScrollViewSettings newSettings);
    engine::GameObject* CreateItem(int idx, bool addToTop);
    // Hands the widget to destroyItemDelegate; returns its index (0 for a widget not in the list).
    int DestroyItem(engine::GameObject& item);
    void VerticalLayoutUpdate();

    void Update() override;

    // The index of the item shown at the top (bottom) of the list, 0 when it is empty.
    int TopItemIdx() const;
    int BottomItemIdx() const;

private:
    engine::RectTransform* Content() const;
    float Spacing() const;
    // Content height minus viewport height: what can scroll; 0 or less when nothing can.
    float Hidden() const;
    bool Edge(bool top);
    bool positionPending_ = false;
};

}  // namespace kel
