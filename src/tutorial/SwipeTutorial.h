#pragma once

// Teaches a swipe in one direction: the hand traces a screen path, and until the swipe is made the game sees
// no finger movement.

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "core/PathWalker2D.h"
#include "core/Timer.h"
#include "ecs/World.h"
#include "input/SwipeDetector.h"

namespace kel {

class SwipeTutorial {
public:
    SwipeTutorial(World& world, glm::ivec2 targetDirection, std::vector<glm::vec2> pathScreen,
                  float handSpeedInCM);

    void Update();
    void UpdateHand();
    // "UP", "DOWN", "LEFT" or "RIGHT" for a unit direction, "" for any other vector.
    static std::string GetTextFromDir(glm::ivec2 dir);

    glm::ivec2 targetDirection{0};
    World* world = nullptr;
    bool done = false;
    std::string text;
    SwipeDetector swipeDetector;
    std::vector<glm::vec2> pathScreen;
    PathWalker2D handCurrentPosPathWalker;
    PathWalker2D handStartPosPathWalker;
    float handSpeedInScreen = 0.0f;
    bool handInReturnState = false;
    Timer waitTimer{0.5f};
};

}  // namespace kel
