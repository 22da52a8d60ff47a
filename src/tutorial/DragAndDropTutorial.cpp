/*
 * Runs a drag tutorial along a path of screen points: an animated hand shows the gesture and, when
 * input is forced, the player's finger is replaced by a fake one that is kept on the path.
 * Update() handles input first and the hand second, because accepted drag progress moves the point
 * from which the hand starts its next pass. The forced drag goes from Down to Drag to Done, while
 * the hand alternates between walking the path and gliding back. The two cycles share only the
 * path and that start point.
 */
#include "tutorial/DragAndDropTutorial.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include <glm/geometric.hpp>

#include "core/GameTime.h"
#include "core/PathMath2D.h"
#include "input/FakeInput.h"
#include "input/FingerInput.h"
#include "tutorial/ScreenPlacement.h"
#include "tutorial/TutorialComponents.h"
#include "tutorial/TutorialUtils.h"

namespace kel {

// The path needs at least one point, since its front and back are read later. The parameter has
// been moved from by the time the walkers are made, hence this->pathScreen, which must be declared
// ahead of them in the class. Speeds and distances arrive in centimetres and are converted once,
// here.
DragAndDropTutorial::DragAndDropTutorial(World& world, std::vector<glm::vec2> pathScreen, bool forceInput,
                                         bool forceOnlyDragObject, float handMaxSpeedInCM,
                                         float handMinSpeedInCM, float maxRangeInCM,
                                         float returnSpeedMultiplier, float minDistanceToTargetPointInCM,
                                         float minDistanceToEndPosInCM)
    : world(&world),
      pathScreen(std::move(pathScreen)),
      handCurrentPosPathWalker(PathMath2D::GetStartWalker(this->pathScreen)),
      handStartPosPathWalker(handCurrentPosPathWalker),
      handMaxSpeedInScreen(TutorialUtils::CMtoScreen(handMaxSpeedInCM)),
      handMinSpeedInScreen(TutorialUtils::CMtoScreen(handMinSpeedInCM)),
      maxRangeInScreen(TutorialUtils::CMtoScreen(maxRangeInCM)),
      returnSpeedMultiplier(returnSpeedMultiplier),
      minDisToTargetPointInScreenSpace(TutorialUtils::CMtoScreen(minDistanceToTargetPointInCM)),
      minDisToEndPosInScreenSpace(TutorialUtils::CMtoScreen(minDistanceToEndPosInCM)),
      forceInputLastPosPathWalker(handCurrentPosPathWalker),
      forceInput(forceInput),
      forceOnlyDragObject(forceOnlyDragObject) {}

void DragAndDropTutorial::Update() {
    if (forceInput) ForceInput();
    if (forceOnlyDragObject) {
        // Read afresh, because ForceInput() may just have replaced the default finger. Input is
        // dropped only when the finger has barely moved and is also away from the path start, so a
        // drag in motion is let through.
        const Finger finger = FingerInput::Default();
        if (glm::length(finger.DeltaInch()) < 0.1f &&
            glm::distance(finger.pos, pathScreen.front()) >= minDisToTargetPointInScreenSpace)
            FingerInput::ResetAll();
    }
    UpdateHand();
}

void DragAndDropTutorial::ForceInput() {
    const Finger finger = FingerInput::Default();
    switch (forceInputState) {
        // The release was issued by the previous call, so done is raised one update later, after
        // the game has had a frame in which to see it.
        case State::Done:
            done = true;
            return;
        case State::Down:
            // A press close enough to the start is replaced by a fake press exactly on it; until
            // then all input is cleared on each update.
            if (finger.downThisFrame &&
                glm::distance(finger.pos, pathScreen.front()) < minDisToTargetPointInScreenSpace) {
                forceInputFakeFinger = FakeInput::StartWithDownThisFrame(pathScreen.front(), false);
                FingerInput::SetDefault(forceInputFakeFinger);
                forceInputLastPosPathWalker = PathMath2D::GetStartWalker(pathScreen);
                forceInputState = State::Drag;
            } else {
                FingerInput::ResetAll();
            }
            return;
        case State::Drag: {
            bool moved = false;
            if (finger.down) {
                const PathWalker2D closest = PathMath2D::GetClosestPointOnPath(pathScreen, finger.pos);
                // Progress counts only if the finger is near the path and its closest point has a
                // positive signed distance from the last accepted one. Otherwise the fake finger
                // stays where it is.
                if (glm::distance(closest.currentPosition, finger.pos) < minDisToTargetPointInScreenSpace &&
                    PathMath2D::GetSignedDistance(pathScreen, closest, forceInputLastPosPathWalker) > 0.0f) {
                    forceInputLastPosPathWalker = closest;
                    FakeInput::MoveFinger(forceInputFakeFinger, closest.currentPosition, false);
                    // Makes the hand's next pass begin where the player has got to, not at the
                    // start of the path.
                    handStartPosPathWalker = closest;
                    moved = true;
                }
            } else if (finger.upThisFrame && glm::distance(forceInputLastPosPathWalker.currentPosition,
                                                           pathScreen.back()) < minDisToEndPosInScreenSpace) {
                // Moved onto the last point before the release, so the drop lands exactly on the
                // end even if the finger let go slightly off it.
                FakeInput::MoveFinger(forceInputFakeFinger, pathScreen.back(), false);
                FakeInput::EndWithUpThisFrame(forceInputFakeFinger, false);
                forceInputState = State::Done;
                moved = true;
            }
            // Held where it was: a press only in its first frame, so the game never sees a second one.
            if (!moved) FakeInput::MoveFinger(forceInputFakeFinger, forceInputFakeFinger.pos, false);
            FingerInput::SetDefault(forceInputFakeFinger);
            return;
        }
    }
    // Reached only when the state holds a value outside the enumeration, as each case above
    // returns.
    throw std::out_of_range("DragAndDropTutorial::ForceInput: expected a forceInputState of 0 to 2, got " +
                            std::to_string(static_cast<std::int32_t>(forceInputState)));
}

void DragAndDropTutorial::UpdateHand() {
    const float dt = GameTime::DeltaTime();
    // The smallest positive float: it keeps the walking step above zero when the frame time is
    // zero, and makes the arrival test below amount to an exact match.
    constexpr float kTiny = std::numeric_limits<float>::denorm_min();
    world->Q().For<TutorialHandComp>([&](TutorialHandComp& hand) {
        engine::RectTransform* rect = hand.rectTransform.Get();
        // Without forced input there is no tracked progress, so each pass starts from the first
        // path point.
        if (!forceInput) handStartPosPathWalker = PathMath2D::GetStartWalker(pathScreen);
        if (handInReturnState) {
            if (engine::GameObject* effect = hand.clickEffect.Get()) effect->SetActive(false);
            if (engine::ImageComponent* image = hand.fingerImage.Get()) image->sprite = hand.idle;
            // With no rectangle to move there is no glide to wait for, so the return ends at once.
            if (rect == nullptr) {
                handInReturnState = false;
                return;
            }
            const glm::vec2 at(rect->GetPosition());
            const glm::vec2 target = handStartPosPathWalker.currentPosition;
            const glm::vec2 toTarget = target - at;
            const float dist = glm::length(toTarget);
            const float step = handMaxSpeedInScreen * dt * returnSpeedMultiplier;
            // Lands on the target when it is within one step, which prevents overshoot. With a
            // speed of 300, a frame of 0.1 s and a multiplier of 2 the step is 60: from 100 away
            // the hand moves 60, and the next update covers the remaining 40 exactly.
            const glm::vec2 next = dist <= step || dist == 0.0f ? target : at + toTarget / dist * step;
            PlaceRectAtScreen(*rect, next);
            if (glm::distance(next, target) <= kTiny) handInReturnState = false;
            return;
        }
        if (engine::GameObject* effect = hand.clickEffect.Get()) effect->SetActive(true);
        if (engine::ImageComponent* image = hand.fingerImage.Get()) image->sprite = hand.down;
        // Longer paths are walked faster, up to the maximum. With a path of 200, a range of 400
        // and speeds of 100 to 300, the ratio is 0.5 and the speed 200. A range of zero or less
        // selects the maximum speed.
        const float range =
            maxRangeInScreen > 0.0f ? PathMath2D::GetLength(pathScreen) / maxRangeInScreen : 1.0f;
        const float speed = handMinSpeedInScreen +
                            (handMaxSpeedInScreen - handMinSpeedInScreen) * std::clamp(range, 0.0f, 1.0f);
        const bool end = PathMath2D::Walk(pathScreen, handCurrentPosPathWalker, std::max(speed * dt, kTiny));
        if (rect != nullptr) PlaceRectAtScreen(*rect, handCurrentPosPathWalker.currentPosition);
        // The hand is shown at the path's end for this update and glides back from the next one.
        // The walker is reset now, so the following pass begins at the point the glide heads for,
        // unless forced progress moves that point meanwhile.
        if (end) {
            handInReturnState = true;
            handCurrentPosPathWalker = handStartPosPathWalker;
        }
    });
}

}  // namespace kel
