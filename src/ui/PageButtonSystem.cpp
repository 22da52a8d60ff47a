/*
 * Turns clicks on page buttons into page requests and mirrors the pager's current page back into
 * the buttons' UI states. The click pass runs first, so the state pass in the same Update already
 * sees the new index.
 */
#include "ui/PageButtonSystem.h"

#include "ecs/World.h"
#include "ui/ScrollViewComps.h"
#include "ui/UIComps.h"

namespace kel {

namespace {
// Gives null when the entity is dead, lacks the component or its scene reference is gone; callers
// then skip the button.
PagedScrollViewMono* PagerOf(const PageButtonComp& button) {
    const Entity& e = button.pagedScrollViewEntity;
    if (!e.IsAlive() || !e.HasComponent<PagedScrollViewComp>()) return nullptr;
    return e.GetComponent<PagedScrollViewComp>().scrollViewMono.Get();
}
}  // namespace

void PageButtonSystem::Update() {
    Q().Include<ClickedComp>().For<PageButtonComp>([](Entity, PageButtonComp& button) {
        if (PagedScrollViewMono* pager = PagerOf(button)) pager->SetPage(button.pageIdx, true);
    });
    Q().For<PageButtonComp, UIStateComp>([](Entity e, PageButtonComp& button, UIStateComp& ui) {
        const PagedScrollViewMono* pager = PagerOf(button);
        if (pager == nullptr) return;
        const int wanted =
            pager->currentPageIdx == button.pageIdx ? UIStateComp::ACTIVE_STATE : UIStateComp::INACTIVE_STATE;
        // Buttons already in the right state leave here, so the marker is added only on a real
        // switch.
        if (ui.state == wanted) return;
        ui.state = wanted;
        e.AddComponent(UIStateChangedComp{false});
    });
}

}  // namespace kel
