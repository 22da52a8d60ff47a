#pragma once

// The in-game HUD, the level-end screens and the particle entities' systems.

#include "ecs/SystemBase.h"

namespace game {

// The in-game HUD: the level number and the restart button.
class GameUISystem : public kel::SystemBase {
public:
    void UpdateLevelNo();
    void Update();
};

// The buttons of the level-end screens.
class LevelEndUISystem : public kel::SystemBase {
public:
    void Update();
};

// Particle entities, and the draw-call batching switch made at level start.
class ParticleSystem : public kel::SystemBase {
public:
    static inline bool batchingEnabled = true;
    void TestAwake() { batchingEnabled = false; }
    void ParticleDestroy();
};

}  // namespace game
