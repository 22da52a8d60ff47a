/*
 * Turns clicks on the settings panel into stored switches and a paused level. Update toggles the
 * pause with the settings button, then, while paused, flips the vibration and sound entries and
 * repaints the icons once if either changed. UpdateSettingsButtons only reads the entries, so it
 * also serves to set the icons at Awake.
 */
#include "game/screens/SettingsSystem.h"

#include "ecs/World.h"
#include "game/level/GameConstants.h"
#include "game/level/LevelState.h"
#include "game/screens/ScreenComponents.h"

namespace game {

// Built on the first call and shared from then on; V() reads the value and V(x) writes it, even
// through the const reference.
const kel::DataEntry<bool>& SettingsSystem::VibrationOn() {
    static const kel::DataEntry<bool> entry{"VibrationOn", true};
    return entry;
}
const kel::DataEntry<bool>& SettingsSystem::SoundOn() {
    static const kel::DataEntry<bool> entry{"SoundOn", true};
    return entry;
}

void SettingsSystem::UpdateSettingsButtons() {
    const bool vibration = VibrationOn().V();
    const bool sound = SoundOn().V();
    Q().For<SettingsUIComp>([&](SettingsUIComp& ui) {
        if (auto* icon = ui.vibrationSettingsIcon.Get())
            icon->color = vibration ? ui.enabledSettingsIconColor : ui.disabledSettingsIconColor;
        if (auto* icon = ui.soundSettingsIcon.Get())
            icon->color = sound ? ui.enabledSettingsIconColor : ui.disabledSettingsIconColor;
    });
}

void SettingsSystem::Update() {
    LevelState* state = GetInjection<LevelState>();
    LevelEvents* events = GetInjection<LevelEvents>();
    if (state == nullptr) return;
    bool changed = false;
    Q().For<SettingsUIComp>([&](SettingsUIComp& ui) {
        auto clicked = [](const engine::Ref<kel::ButtonMono>& b) { return b.Get() != nullptr && b->clicked; };
        if (clicked(ui.settingsButton)) {
            // Kept from before the flip, because the animation depends on the old state: an open
            // panel plays the hide state, a closed one the reveal state.
            const bool wasOpen = state->paused;
            state->paused = !state->paused;
            if (engine::AnimatorComponent* animator = ui.animator.Get())
                animator->Play(wasOpen ? AnimC::StateHash::Base_Layer_SettingsHide
                                       : AnimC::StateHash::Base_Layer_SettingsReveal);
            if (events != nullptr && events->onPause.Count() > 0) events->onPause.Invoke(state->paused);
        }
        // Tested after the flip, so a click that closes the panel also shuts off its switches in
        // the same pass.
        if (!state->paused) return;
        if (clicked(ui.vibrationButton)) {
            VibrationOn().V(!VibrationOn().V());
            changed = true;
        }
        if (clicked(ui.soundButton)) {
            SoundOn().V(!SoundOn().V());
            changed = true;
        }
    });
    if (changed) UpdateSettingsButtons();
}

}  // namespace game
