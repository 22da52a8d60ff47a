/*
 * Each update advances the hand animation, then feeds the default finger to the swipe detector and
 * compares the result with the wanted direction. While they differ, the finger is written back
 * without movement; on a match it is left as it was and the lesson is marked done. The hand
 * alternates between tracing the path and resting at its end until the wait timer runs out.
 */
#include "tutorial/SwipeTutorial.h"

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

#include "core/GameTime.h"
#include "core/PathMath2D.h"
#include "input/FingerInput.h"
#include "input/SwipeResult.h"
#include "tutorial/ScreenPlacement.h"
#include "tutorial/TutorialComponents.h"
#include "tutorial/TutorialUtils.h"

namespace kel {

// Members are initialised in the order the class declares them, so the path is already stored when
// the start walker is made from it. The this-> matters: the parameter of the same name has been
// moved from by then.
SwipeTutorial::SwipeTutorial(World& world, glm::ivec2 targetDirection, std::vector<glm::vec2> pathScreen,
                             float handSpeedInCM)
    : targetDirection(targetDirection),
      world(&world),
      text(GetTextFromDir(targetDirection)),
      swipeDetector(SwipeDetector::New(true, 0.1f)),
      pathScreen(std::move(pathScreen)),
      handCurrentPosPathWalker(PathMath2D::GetStartWalker(this->pathScreen)),
      handStartPosPathWalker(handCurrentPosPathWalker),
      handSpeedInScreen(TutorialUtils::CMtoScreen(handSpeedInCM)) {}

std::string SwipeTutorial::GetTextFromDir(glm::ivec2 dir) {
    if (dir == glm::ivec2(0, 1)) return "UP";
    if (dir == glm::ivec2(0, -1)) return "DOWN";
    if (dir == glm::ivec2(-1, 0)) return "LEFT";
    if (dir == glm::ivec2(1, 0)) return "RIGHT";
    return "";
}

void SwipeTutorial::Update() {
    UpdateHand();
    // The detector has to read the finger before its old position is overwritten below, or it
    // would have no movement to detect.
    Finger finger = FingerInput::Default();
    const glm::vec2 swiped(SwipeResult(swipeDetector.DetectSwipe(finger)).DirVec2i());
    // A swipe of (1, 0) against a target of (0, 1) leaves (1, -1), squared length 2, and is
    // refused; only an equal direction gets under the tolerance.
    const glm::vec2 d = swiped - glm::vec2(targetDirection);
    if (glm::dot(d, d) < 1e-10f) {
        done = true;
        return;
    }
    // The game sees the finger standing still.
    finger.oldPos = finger.pos;
    FingerInput::SetDefault(finger);
}

void SwipeTutorial::UpdateHand() {
    const float dt = GameTime::DeltaTime();
    world->Q().For<TutorialHandComp>([&](TutorialHandComp& hand) {
        engine::RectTransform* rect = hand.rectTransform.Get();
        if (!handInReturnState) {
            if (engine::GameObject* effect = hand.clickEffect.Get()) effect->SetActive(true);
            if (engine::ImageComponent* image = hand.fingerImage.Get()) image->sprite = hand.down;
            // Keeps the step above zero even in a frame whose delta time is zero.
            const float step = std::max(handSpeedInScreen * dt, std::numeric_limits<float>::denorm_min());
            const bool end = PathMath2D::Walk(pathScreen, handCurrentPosPathWalker, step);
            if (rect != nullptr) PlaceRectAtScreen(*rect, handCurrentPosPathWalker.currentPosition);
            if (end) {
                handInReturnState = true;
                // The walker is rewound at once, but the hand is not placed again until the wait
                // is over, so it stays visible at the end of the path meanwhile.
                handCurrentPosPathWalker = handStartPosPathWalker;
            }
            return;
        }
        waitTimer.Update(dt);
        if (waitTimer.Done()) {
            handInReturnState = false;
            // Restarted here so that the next pass over the path is followed by a full wait as
            // well.
            waitTimer.Restart();
        }
    });
}

}  // namespace kel
