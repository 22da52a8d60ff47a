/*
 * Gives each component listed here a distinct class derived from the SerializedComponent template
 * and adds no members, so the behaviour comes from the base. WinCardComp has no entry because its
 * counterpart is declared beside it in the included WinCardComponents.h.
 */
#pragma once

// The edited counterparts of the screens' components.

#include "ecs_bridge/SerializedComponent.h"
#include "game/screens/LevelListComponents.h"
#include "game/screens/ScreenComponents.h"
#include "game/screens/WinCardComponents.h"

namespace game {

class GameUISerialized : public kel::SerializedComponent<GameUIComp> {};
class ContinueButtonSerialized : public kel::SerializedComponent<ContinueButtonComp> {};
class RestartButtonSerialized : public kel::SerializedComponent<RestartButtonComp> {};
class SettingsUISerialized : public kel::SerializedComponent<SettingsUIComp> {};
class ParticleSerialized : public kel::SerializedComponent<ParticleComp> {};
class LevelListButtonSerialized : public kel::SerializedComponent<LevelListButtonComp> {};
class LevelListSerialized : public kel::SerializedComponent<LevelListComp> {};

}  // namespace game
