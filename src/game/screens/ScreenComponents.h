/*
 * Passive records that tie an entity to its on-screen widgets, with the behaviour left to the
 * systems that query them. SettingsSystem reads and recolours the panel's record, and
 * WinCardSystem reads the buttons for the click sound. A reference may be empty, so a system tests
 * what Get() returns before using it.
 */
#pragma once

// The screens' components: HUD, continue and restart buttons, settings panel, particles.

#include <glm/vec4.hpp>

#include "engine/Ref.h"
#include "engine/animation/AnimatorComponent.h"
#include "engine/widgets/WidgetComponents.h"
#include "ui/ButtonMono.h"

namespace game {

struct GameUIComp {
    engine::Ref<kel::ButtonMono> restartButton;
    engine::Ref<engine::TextComponent> levelNoText;
};

struct ContinueButtonComp {
    engine::Ref<kel::ButtonMono> buttonMono;
};

struct RestartButtonComp {
    engine::Ref<kel::ButtonMono> buttonMono;
};

struct SettingsUIComp {
    engine::Ref<kel::ButtonMono> settingsButton;
    engine::Ref<kel::ButtonMono> vibrationButton;
    engine::Ref<kel::ButtonMono> policyButton;
    engine::Ref<kel::ButtonMono> soundButton;
    engine::Ref<engine::AnimatorComponent> animator;
    // Icon tints for a setting that is on and one that is off; UpdateSettingsButtons picks between
    // them.
    glm::vec4 enabledSettingsIconColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 disabledSettingsIconColor{0.45f, 0.45f, 0.45f, 1.0f};
    engine::Ref<engine::ImageComponent> vibrationSettingsIcon;
    engine::Ref<engine::ImageComponent> soundSettingsIcon;
};

// Tag over particle entities.
struct ParticleComp {};

}  // namespace game
