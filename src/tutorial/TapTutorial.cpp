/*
 * A frame in which the finger goes down is spent on judging the tap: a good one ends the lesson
 * and is moved onto the target, a bad one is wiped under forced input and otherwise passes
 * unchanged. All other frames animate the hand over the target.
 */
#include "tutorial/TapTutorial.h"

#include <glm/geometric.hpp>

#include "core/GameTime.h"
#include "input/FingerInput.h"
#include "tutorial/TutorialUtils.h"

namespace kel {

TapTutorial::TapTutorial(World& world, glm::vec2 clickPosScreen, bool forceInput,
                         float minDistanceToTargetPointInCM, float upDuration, float hoverDuration,
                         TapTutorialCondition condition)
    : clickPosScreen(clickPosScreen),
      world(&world),
      clickTimer(upDuration + hoverDuration),
      upDuration(upDuration),
      minDistanceToTargetPointInScreen(TutorialUtils::CMtoScreen(minDistanceToTargetPointInCM)),
      forceInput(forceInput),
      condition(std::move(condition)) {}

bool TapTutorial::ConditionHolds() const {
    // The default is evaluated here rather than stored as a callback, so copies of the script stay sound.
    if (condition) return condition();
    return glm::distance(FingerInput::Default().pos, clickPosScreen) < minDistanceToTargetPointInScreen;
}

void TapTutorial::Update() {
    Finger finger = FingerInput::Default();
    if (finger.downThisFrame) {
        // The condition is asked before the finger is moved onto the target, so it judges where
        // the player really tapped.
        if (ConditionHolds()) {
            done = true;
            // The game sees the tap exactly on the target.
            finger.pos = clickPosScreen;
            FingerInput::SetDefault(finger);
        } else if (forceInput) {
            FingerInput::ResetAll();
        }
        return;
    }
    TutorialUtils::MoveHand(*world, clickPosScreen);
    clickTimer.UpdateLooped(GameTime::DeltaTime());
    // The loop lasts upDuration + hoverDuration. With 0.5 and 1.0 the hand hovers for the first
    // 0.5 of each 1.5 round and presses for the remaining 1.0.
    if (clickTimer.TimePassed() < upDuration)
        TutorialUtils::HoverHand(*world);
    else
        TutorialUtils::ClickHand(*world);
}

}  // namespace kel
