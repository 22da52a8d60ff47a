#pragma once

// SettingsSystem: the settings panel with its vibration and sound switches.

#include "core/Routine.h"
#include "ecs/SystemBase.h"
#include "save/DataEntry.h"

namespace game {

// The settings panel: opening it pauses the level; while open its vibration and sound switches toggle the
// stored values and recolour their icons.
class SettingsSystem : public kel::SystemBase {
public:
    static const kel::DataEntry<bool>& VibrationOn();
    static const kel::DataEntry<bool>& SoundOn();

    kel::Routine* revealRoutine = nullptr;

    void Awake() { UpdateSettingsButtons(); }
    void UpdateSettingsButtons();
    void Update();
};

}  // namespace game
