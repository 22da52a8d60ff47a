/*
 * Keeps the popup stack's bookkeeping through the component storage's hooks: Assign hands out an
 * index and sorting order on a write, and Reset lowers the counter.
 */
#include "ui/PopupComps.h"

#include "ecs/ComponentPool.h"
#include "engine/SceneManager.h"

namespace kel {

void PopupComp::Init() {
    popupCounter = 0;
    ComponentPool<PopupComp>::Reset = &PopupComp::Reset;
    ComponentPool<PopupComp>::Assign = &PopupComp::Assign;
}

void PopupComp::InitAfterNextSceneLoad() {
    static std::uint64_t handler = 0;
    // Drops a handler that is still waiting, so repeated calls leave one pending Init.
    if (handler != 0) engine::SceneManager::SceneLoaded().Remove(handler);
    handler = engine::SceneManager::SceneLoaded().Add([](engine::Scene&) {
        engine::SceneManager::SceneLoaded().Remove(handler);
        handler = 0;
        Init();
    });
}

void PopupComp::Assign(PopupComp& comp, const PopupComp& value) {
    comp = value;
    // With the default start of 10, the first popup sorts at 10 and the second at 11. Index and
    // order both use the counter before it rises, and overwrite what was copied from value.
    if (engine::CanvasComponent* c = comp.canvas.Get())
        c->sortingOrder = popupCounter + popupStartingSortingOrder;
    comp.popupIdx = popupCounter;
    ++popupCounter;
}

void PopupComp::Reset(PopupComp& comp) {
    --popupCounter;
    comp = PopupComp{};
}

PopupAnimationComp PopupAnimationSerialized::GetComponent() {
    if (engine::AnimatorComponent* animator = component.animator.Get();
        animator && !component.revealAnimation.empty())
        animator->Play(component.revealAnimation);
    return component;
}

}  // namespace kel
