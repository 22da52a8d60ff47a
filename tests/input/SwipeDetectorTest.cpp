/*
 * Feeds made-up finger presses to the swipe detector and compares its answer in every frame with
 * the expected direction. Press plays a whole press, from touch-down over the moves to the
 * release, and the tests differ in the detector's mode, the moves and whether the press began on a
 * widget. A source must be installed meanwhile, since the threshold is given in inches and depends
 * on its dpi. The last test checks the vectors that belong to the directions.
 */
#include "input/SwipeDetector.h"

#include <gtest/gtest.h>

#include <vector>

#include "ScriptedFingerSource.h"
#include "input/FakeInput.h"
#include "input/FingerInput.h"
#include "input/SwipeResult.h"

namespace {

using kel::FakeInput;
using kel::Finger;
using kel::SwipeDetector;
using kel::SwipeDirection;

// Threshold 0.1 in at 100 dpi: more than 10 px in one frame is a swipe.
class SwipeDetectorTest : public ::testing::Test {
protected:
    void SetUp() override { kel::FingerInput::SetSource(&source); }
    void TearDown() override { kel::FingerInput::SetSource(nullptr); }

    // A press at the origin, then one move per step; answers the detector's result in every frame.
    std::vector<SwipeDirection> Press(SwipeDetector& detector, std::vector<glm::vec2> steps,
                                      bool onUI = false) {
        // The list holds one result for the press, one per step and one for the release. With
        // three steps that makes five, and index 1 is the first move.
        std::vector<SwipeDirection> results;
        Finger finger = FakeInput::StartWithDownThisFrame(position, onUI);
        results.push_back(detector.DetectSwipe(finger));
        for (glm::vec2 step : steps) {
            // Steps are relative. The position is a member and is not reset, so a second press in
            // the same test starts where the first one ended; the detector judges movement within
            // a frame, so this does not change the results.
            position += step;
            FakeInput::MoveFinger(finger, position, false);
            results.push_back(detector.DetectSwipe(finger));
        }
        // The release comes in a frame of its own without any movement, so its result is expected
        // to be None.
        FakeInput::EndWithUpThisFrame(finger, false);
        results.push_back(detector.DetectSwipe(finger));
        return results;
    }

    kel_test::ScriptedFingerSource source;
    glm::vec2 position{0.0f};
};

constexpr SwipeDirection None = SwipeDirection::None;

TEST_F(SwipeDetectorTest, OnlyMovementWithinOneFrameCounts) {
    const struct {
        glm::vec2 move;
        SwipeDirection expected;
    } cases[] = {
        {{15, 0}, SwipeDirection::Right},
        {{-15, 3}, SwipeDirection::Left},
        {{2, 15}, SwipeDirection::Up},
        {{0, -15}, SwipeDirection::Down},
        {{12, 12}, SwipeDirection::Up},  // a tie goes to the vertical axis
        {{10, 0}, None},                 // exactly the threshold
    };
    for (const auto& c : cases) {
        // A new detector per case, so that no case depends on what an earlier one reported.
        SwipeDetector detector = SwipeDetector::New(true, 0.1f);
        EXPECT_EQ(Press(detector, {c.move})[1], c.expected) << c.move.x << "," << c.move.y;
    }
    SwipeDetector slow = SwipeDetector::New(false, 0.1f);
    // The three moves add up to 15 px, which is over the threshold, but no single frame exceeds 5
    // px. All five results stay None.
    EXPECT_EQ(Press(slow, {{5, 0}, {5, 0}, {5, 0}}), (std::vector<SwipeDirection>(5, None)));
}

TEST_F(SwipeDetectorTest, SingleSwipeModeReportsOncePerPress) {
    SwipeDetector detector = SwipeDetector::New(true, 0.1f);
    // The first move uses up the press: neither the repeated move to the right nor the longer one
    // upwards is reported.
    EXPECT_EQ(Press(detector, {{15, 0}, {15, 0}, {0, 20}}),
              (std::vector<SwipeDirection>{None, SwipeDirection::Right, None, None, None}));
    // The same detector reports again, because a new press away from widgets rearms it.
    EXPECT_EQ(Press(detector, {{0, 15}})[1], SwipeDirection::Up);
}

TEST_F(SwipeDetectorTest, ContinuousModeReportsChangesOfDirectionAcrossPresses) {
    SwipeDetector detector = SwipeDetector::New(false, 0.1f);
    // The second move to the right repeats the last reported direction and gives None. The move
    // upwards is a change and is reported within the same press.
    EXPECT_EQ(Press(detector, {{15, 0}, {15, 0}, {0, 15}}),
              (std::vector<SwipeDirection>{None, SwipeDirection::Right, None, SwipeDirection::Up, None}));
    EXPECT_EQ(Press(detector, {{0, 15}})[1], None);  // the last reported direction survives the release
    EXPECT_EQ(Press(detector, {{15, 0}})[1], SwipeDirection::Right);
}

TEST_F(SwipeDetectorTest, PressStartedOnAWidgetNeverSwipes) {
    for (bool once : {true, false}) {
        SwipeDetector detector = SwipeDetector::New(once, 0.1f);
        // Four results for two steps: press, two moves, release. Both moves are well over the
        // threshold, so it is the start on the widget that silences them.
        EXPECT_EQ(Press(detector, {{15, 0}, {0, 30}}, true), (std::vector<SwipeDirection>(4, None))) << once;
    }
}

TEST_F(SwipeDetectorTest, PressOnAWidgetDoesNotRearmSingleSwipeMode) {
    SwipeDetector detector = SwipeDetector::New(true, 0.1f);
    Press(detector, {{15, 0}});
    // The flag outlives the release. It is the next press that may clear it, and the rest of the
    // test shows that a press on a widget does not.
    ASSERT_TRUE(detector.done);
    Finger onWidget = FakeInput::StartWithDownThisFrame({0, 0}, true);
    detector.DetectSwipe(onWidget);
    EXPECT_TRUE(detector.done);
}

TEST(SwipeResultTest, DirVec2i) {
    const struct {
        SwipeDirection direction;
        glm::ivec2 vector;
    } cases[] = {{SwipeDirection::Left, {-1, 0}}, {SwipeDirection::Right, {1, 0}},
                 {SwipeDirection::Up, {0, 1}},    {SwipeDirection::Down, {0, -1}},
                 {SwipeDirection::None, {0, 0}},  {SwipeDirection::NumberOfDirections, {0, 0}}};
    // Up is positive y. None and the enum's count value both give the zero vector, so a caller can
    // add the result without checking first.
    for (const auto& c : cases) EXPECT_EQ(kel::SwipeResult(c.direction).DirVec2i(), c.vector);
}

}  // namespace
