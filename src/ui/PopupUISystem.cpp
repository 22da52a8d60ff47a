/*
 * Derives a popup's UI state from its place in the stack and turns close clicks into destruction.
 * Update steps the running close routines, then settles active and inactive states, then looks for
 * clicked close buttons. HandleUIStateChanges acts on the markers that state changes leave,
 * switching input and starting animations. A popup with a hide animation stays alive, and so still
 * counts in the stack, until its routine destroys the entity.
 */
#include "ui/PopupUISystem.h"

#include "ecs/World.h"
#include "engine/animation/StateHash.h"
#include "ui/PopupComps.h"
#include "ui/UIComps.h"

namespace kel {

namespace {
// The explicit time 0 asks for the start of the state even if it is already playing; an empty name
// plays nothing.
void PlayFromStart(engine::AnimatorComponent& animator, const std::string& state) {
    if (!state.empty()) animator.Play(engine::StringToHash(state), 0.0f);
}
}  // namespace

void PopupUISystem::Update() {
    // Walks backwards because erasing an entry shifts the ones behind it, and those have already
    // been stepped.
    for (std::size_t i = popupAnimateAndDestroyRoutines.size(); i-- > 0;)
        if (popupAnimateAndDestroyRoutines[i].Update())
            popupAnimateAndDestroyRoutines.erase(popupAnimateAndDestroyRoutines.begin() +
                                                 static_cast<std::ptrdiff_t>(i));

    Q().For<PopupComp, UIStateComp>([](Entity e, PopupComp& popup, UIStateComp& ui) {
        // With three popups the counter is 3, so index 2 is on top; once that one is gone the
        // counter is 2 and index 1 turns active here. Custom states are left alone.
        const bool onTop = popup.IsOnTop();
        if (ui.state == UIStateComp::INACTIVE_STATE && onTop) {
            ui.state = UIStateComp::ACTIVE_STATE;
            e.AddComponent(UIStateChangedComp{false});
        } else if (ui.state == UIStateComp::ACTIVE_STATE && !onTop) {
            ui.state = UIStateComp::INACTIVE_STATE;
            e.AddComponent(UIStateChangedComp{false});
        }
    });

    Q().For<PopupComp>([this](Entity e, PopupComp& popup) {
        const ButtonMono* close = popup.closeButton.Get();
        if (close == nullptr || !close->clicked) return;
        if (engine::GraphicRaycasterComponent* raycaster = popup.graphicRaycaster.Get())
            raycaster->SetEnabled(false);
        if (e.HasComponent<PopupAnimationComp>()) {
            const PopupAnimationComp& anim = e.GetComponent<PopupAnimationComp>();
            if (!anim.hideAnimation.empty()) {
                popupAnimateAndDestroyRoutines.emplace_back(
                    AnimateAndDestroy(e, anim.animator, anim.hideAnimation));
                return;
            }
        }
        e.Destroy();
    });
}

void PopupUISystem::HandleUIStateChanges() {
    Q().Include<UIStateChangedComp>().For<PopupComp, UIStateComp>(
        [](Entity, PopupComp& popup, UIStateComp& ui) {
            // Any state other than 0 turns input off, custom ones included.
            if (engine::GraphicRaycasterComponent* raycaster = popup.graphicRaycaster.Get())
                raycaster->SetEnabled(ui.state == UIStateComp::ACTIVE_STATE);
        });
    Q().Include<UIStateChangedComp>().For<PopupAnimationComp, UIStateComp>(
        [](Entity, PopupAnimationComp& anim, UIStateComp& ui) {
            engine::AnimatorComponent* animator = anim.animator.Get();
            if (animator == nullptr) return;
            if (ui.state == UIStateComp::INACTIVE_STATE)
                PlayFromStart(*animator, anim.hideAnimation);
            else if (ui.state == UIStateComp::ACTIVE_STATE)
                PlayFromStart(*animator, anim.revealAnimation);
        });
}

// The parameters are taken by value: the coroutine runs on over later steps, when references into
// the popup's component could dangle.
StepSequence PopupUISystem::AnimateAndDestroy(Entity popupEntity,
                                              engine::Ref<engine::AnimatorComponent> animator,
                                              std::string state) {
    if (engine::AnimatorComponent* a = animator.Get()) PlayFromStart(*a, state);
    // Waits a step before the first check, because a state name that does not match ends the loop
    // at once.
    co_yield nullptr;
    while (true) {
        engine::AnimatorComponent* a = animator.Get();
        if (a == nullptr) break;
        const engine::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo();
        if (info.normalizedTime >= 1.0f || !info.IsName(state)) break;
        co_yield nullptr;
    }
    // The entity may have been destroyed elsewhere while the routine was waiting.
    if (popupEntity.IsAlive()) popupEntity.Destroy();
}

}  // namespace kel
