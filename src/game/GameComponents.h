#pragma once

// The game's part of the component registration list, and the game's registration and preparation.

#include "ecs/ComponentIdManager.h"
#include "framework/FrameworkComponents.h"
#include "game/dogs/DogComponents.h"
#include "game/hint/HintComponents.h"
#include "game/peel/PeelComponents.h"
#include "game/score/LevelScore.h"
#include "game/screens/LevelListComponents.h"
#include "game/screens/ScreenComponents.h"
#include "game/screens/WinCardComponents.h"
#include "game/tutorials/TutorialGameComponents.h"

namespace game {

using DogComponents =
    kel::ComponentList<MoveComp, DogSpawnComp, DogSoundComp, StartMoveComp, DogMoveComp, JumpBackComp,
                       DogHitComp, LastHitComp, DogTapComp, CollidableComp, CollisionComp, CubeComp>;
using ScreenComponents =
    kel::ComponentList<GameUIComp, ContinueButtonComp, RestartButtonComp, SettingsUIComp, ParticleComp>;
using PeelComponents = kel::ComponentList<PeelTestComp, PeelCloneComp>;
using PlayComponents =
    kel::ComponentList<BumpCountedComp, WinCardComp, HintUIComp, LevelListButtonComp, LevelListComp>;
// The game's part of the one registration list; it follows the framework's (which holds the tweens).
using GameComponents = kel::ComponentLists<DogComponents, ScreenComponents, PeelComponents, PlayComponents,
                                           TutorialGameComponents>;

// Registers the framework's list and then the game's, once per process (ids are fixed before the first
// world), and the game's scene types with the engine (idempotent).
void RegisterGame();
// What the game needs before the boot flow's start-up: the registrations, the bridge's start-up and the cheat
// registry (active in development mode only).
void PrepareGame(bool developmentMode);
// Only the scene types (for tools that build no world).
void RegisterGameSceneTypes();

}  // namespace game
