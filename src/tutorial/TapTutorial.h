#pragma once

// Teaches a tap on one screen point: the hand hovers and presses over it, and with forced input only a tap
// that meets the condition gets through to the game.

#include <functional>

#include <glm/vec2.hpp>

#include "core/Timer.h"
#include "ecs/World.h"

namespace kel {

class TapTutorial {
public:
    using TapTutorialCondition = std::function<bool()>;

    // condition nullptr: the default finger lies within the distance of clickPosScreen.
    TapTutorial(World& world, glm::vec2 clickPosScreen, bool forceInput, float minDistanceToTargetPointInCM,
                float upDuration, float hoverDuration, TapTutorialCondition condition = nullptr);

    void Update();
    bool ConditionHolds() const;

    glm::vec2 clickPosScreen{0.0f};
    World* world = nullptr;
    Timer clickTimer;
    float upDuration = 0.0f;
    float minDistanceToTargetPointInScreen = 0.0f;
    bool forceInput = false;
    bool done = false;
    TapTutorialCondition condition;
};

}  // namespace kel
