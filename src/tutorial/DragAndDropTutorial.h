#pragma once

// Teaches a drag along a screen path: the hand traces it and returns; with forced input a synthetic finger
// follows the player's drag but only forwards along the path, and releases only at its end.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "core/PathWalker2D.h"
#include "ecs/World.h"
#include "input/Finger.h"

namespace kel {

class DragAndDropTutorial {
public:
    enum class State : std::int32_t { Down = 0, Drag = 1, Done = 2 };

    DragAndDropTutorial(World& world, std::vector<glm::vec2> pathScreen, bool forceInput,
                        bool forceOnlyDragObject, float handMaxSpeedInCM, float handMinSpeedInCM,
                        float maxRangeInCM, float returnSpeedMultiplier, float minDistanceToTargetPointInCM,
                        float minDistanceToEndPosInCM);

    void Update();
    void UpdateHand();
    void ForceInput();

    bool done = false;
    World* world = nullptr;
    std::vector<glm::vec2> pathScreen;
    PathWalker2D handCurrentPosPathWalker;
    PathWalker2D handStartPosPathWalker;
    float handMaxSpeedInScreen = 0.0f;
    float handMinSpeedInScreen = 0.0f;
    float maxRangeInScreen = 0.0f;
    bool handInReturnState = false;
    float returnSpeedMultiplier = 2.0f;
    float minDisToTargetPointInScreenSpace = 0.0f;
    float minDisToEndPosInScreenSpace = 0.0f;
    Finger forceInputFakeFinger;
    PathWalker2D forceInputLastPosPathWalker;
    State forceInputState = State::Down;
    bool forceInput = false;
    bool forceOnlyDragObject = false;
};

}  // namespace kel
