// The tap, swipe and drag scripts over scripted mouse input: what the game gets to see, and the hand.
#include <vector>

#include "tutorial/DragAndDropTutorial.h"
#include "tutorial/SwipeTutorial.h"
#include "tutorial/TapTutorial.h"
#include "tutorial/TutorialKitFixture.h"
#include "tutorial/TutorialUtils.h"

namespace tutorial_test {
namespace {

// 100 dots per inch divided by 2.54 cm per inch gives 39.37.
constexpr float kCm = 39.37f;  // pixels per centimetre at the fixture's 100 dots per inch

TEST_F(TutorialKitTest, ForcedTapSwallowsMissesAndDeliversHitsOnTheTarget) {
    const glm::vec2 target(200.0f, 300.0f);
    kel::TapTutorial tap(*world, target, true, 1.0f, 0.25f, 0.25f);
    Frame(target + glm::vec2(2.0f * kCm, 0.0f), true);
    tap.Update();
    EXPECT_FALSE(tap.done);
    EXPECT_EQ(Seen(), kel::Finger{}) << "a tap 2 cm off reaches the game as no touch at all";
    // The missed press is released and followed by an empty frame, so that the next one counts as
    // a new press.
    Frame(target + glm::vec2(2.0f * kCm, 0.0f), false, true);
    tap.Update();
    Idle();
    // 0.5 cm across and 0.2 cm up is about 0.54 cm, or 21 pixels, from the target: near enough to
    // count, yet the finger is moved onto the exact point.
    Frame(target + glm::vec2(0.5f * kCm, 0.2f * kCm), true);
    tap.Update();
    EXPECT_TRUE(tap.done);
    EXPECT_TRUE(Seen().downThisFrame);
    EXPECT_EQ(Seen().pos, target) << "the game sees the tap exactly on the target";
}

TEST_F(TutorialKitTest, UnforcedTapLetsMissesThroughAndTheConditionDecides) {
    bool allow = false;
    // The condition captures allow by reference, so setting it later changes the answer for this
    // same tutorial.
    kel::TapTutorial tap(*world, {200.0f, 300.0f}, false, 1.0f, 0.25f, 0.25f, [&] { return allow; });
    Frame({10.0f, 20.0f}, true);
    tap.Update();
    EXPECT_FALSE(tap.done);
    EXPECT_EQ(Seen().pos, glm::vec2(10.0f, 20.0f));
    EXPECT_TRUE(Seen().downThisFrame);
    Frame({10.0f, 20.0f}, false, true);
    Idle();
    allow = true;  // the condition, not the distance, counts
    // The same spot that was refused before, about 338 pixels from the target.
    Frame({10.0f, 20.0f}, true);
    tap.Update();
    EXPECT_TRUE(tap.done);
}

TEST_F(TutorialKitTest, TapHandIdlesThenPressesInEveryCycle) {
    AddHand();
    kel::TapTutorial tap(*world, {50.0f, 60.0f}, true, 1.0f, 0.25f, 0.25f);
    std::string seen;
    // The first idle run has three frames, not four: the fourth update brings the timer to 4 x
    // 0.0625 = 0.25 s and switches at once. Later runs last four frames, so frames 4 to 7 press, 8
    // to 11 idle, 12 to 15 press and 16 idles again.
    for (int frame = 1; frame <= 16; ++frame) {
        Idle();
        tap.Update();
        seen += HandSprite() == "idle.png" ? 'i' : 'd';
        EXPECT_EQ(EffectShown(), HandSprite() == "down.png");
    }
    // 1/16 s frames: 0.25 s idle, 0.25 s pressing, over and over.
    EXPECT_EQ(seen, "iiiddddiiiiddddi");
    EXPECT_EQ(HandPos(), glm::vec2(50.0f, 60.0f));
}

TEST_F(TutorialKitTest, SwipeTutorialErasesMovementUntilTheSwipeUpIsMade) {
    AddHand();
    kel::SwipeTutorial swipe(*world, {0, 1}, {{100.0f, 100.0f}, {100.0f, 300.0f}}, 2.0f);
    EXPECT_EQ(swipe.text, "UP");
    // A slow drag upwards (5 px a frame, under 0.1 inch) is never a swipe, and the game sees it stand still.
    Frame({100.0f, 100.0f}, true);
    swipe.Update();
    // Twenty steps add up to 100 pixels, more than the 60 of the swipe accepted below, so total
    // distance alone does not make a swipe.
    for (int i = 1; i <= 20; ++i) {
        Frame({100.0f, 100.0f + 5.0f * static_cast<float>(i)});
        swipe.Update();
        // Equal old and new positions mean no movement for a game that works from their
        // difference.
        EXPECT_EQ(Seen().oldPos, Seen().pos);
    }
    EXPECT_FALSE(swipe.done);
    Frame({100.0f, 200.0f}, false, true);
    swipe.Update();
    // A fast swipe down is the wrong way.
    Frame({100.0f, 400.0f}, true);
    swipe.Update();
    // 60 pixels in one frame is fast enough, but y falls from 400 to 340 while the wanted
    // direction is {0, 1}.
    Frame({100.0f, 340.0f});
    swipe.Update();
    EXPECT_FALSE(swipe.done);
    EXPECT_EQ(Seen().oldPos, Seen().pos);
    Frame({100.0f, 340.0f}, false, true);
    swipe.Update();
    Frame({100.0f, 100.0f}, true);
    swipe.Update();
    // The same 60 pixels in one frame, now with y rising, which matches.
    Frame({100.0f, 160.0f});
    swipe.Update();
    EXPECT_TRUE(swipe.done);
    EXPECT_NE(Seen().oldPos, Seen().pos) << "the swipe itself reaches the game";
}

TEST(SwipeTutorialText, NamesUnitDirectionsOnly) {
    EXPECT_EQ(kel::SwipeTutorial::GetTextFromDir({0, -1}), "DOWN");
    EXPECT_EQ(kel::SwipeTutorial::GetTextFromDir({-1, 0}), "LEFT");
    EXPECT_EQ(kel::SwipeTutorial::GetTextFromDir({1, 0}), "RIGHT");
    EXPECT_EQ(kel::SwipeTutorial::GetTextFromDir({1, 1}), "");
}

// Drives one forced drag along a 200-pixel horizontal path. Step feeds the frame first and updates
// the drag second, because the drag rewrites the finger that FingerInput has just produced.
class ForcedDragTest : public TutorialKitTest {
protected:
    // Has to stay above drag, whose initialiser reads it: members are built in the order they are
    // declared.
    std::vector<glm::vec2> path{{100.0f, 100.0f}, {300.0f, 100.0f}};
    kel::DragAndDropTutorial drag{*world, path, true, false, 10.0f, 0.5f, 10.0f, 2.0f, 1.0f, 1.0f};
    void Step(glm::vec2 pos, bool down = false, bool up = false) {
        Frame(pos, down, up);
        drag.Update();
    }
};

TEST_F(ForcedDragTest, DragOnlyAdvancesAlongThePathAndReleasesAtItsEnd) {
    Step({250.0f, 100.0f}, true);
    EXPECT_EQ(Seen(), kel::Finger{}) << "a press away from the start is swallowed";
    Step({250.0f, 100.0f}, false, true);
    // About 11 pixels from the start point, close enough to begin, and moved onto it.
    Step({105.0f, 110.0f}, true);
    EXPECT_TRUE(Seen().downThisFrame);
    EXPECT_EQ(Seen().pos, path[0]) << "the game sees the press on the start point";
    // 5 pixels above the path: the finger is put on the nearest point of the line, so y becomes
    // 100.
    Step({200.0f, 105.0f});
    EXPECT_EQ(Seen().pos, glm::vec2(200.0f, 100.0f));
    EXPECT_FALSE(Seen().downThisFrame);
    Step({150.0f, 100.0f});
    EXPECT_EQ(Seen().pos, glm::vec2(200.0f, 100.0f)) << "dragging backwards does not move the finger back";
    // 90 pixels, about 2.3 cm, off the path, so the finger keeps its last place.
    Step({200.0f, 190.0f});
    EXPECT_EQ(Seen().pos, glm::vec2(200.0f, 100.0f)) << "too far from the path";
    // Released short of the end: the synthetic finger stays held, and a new touch goes on with the drag.
    Step({200.0f, 100.0f}, false, true);
    EXPECT_TRUE(Seen().down);
    EXPECT_FALSE(Seen().upThisFrame);
    // Even a frame with no real touch leaves the synthetic finger down.
    Idle();
    drag.Update();
    EXPECT_TRUE(Seen().down);
    Step({240.0f, 100.0f}, true);
    EXPECT_TRUE(Seen().down);
    EXPECT_FALSE(Seen().downThisFrame) << "a continuation, not a second press";
    EXPECT_EQ(Seen().pos, glm::vec2(240.0f, 100.0f));
    Step({290.0f, 100.0f});
    // Let go 10 pixels short of the end, which counts as arriving: the game gets the release at
    // the end point itself.
    Step({290.0f, 100.0f}, false, true);
    EXPECT_TRUE(Seen().upThisFrame);
    EXPECT_EQ(Seen().pos, path[1]);
    // done follows one update after the release, so the frame that carries upThisFrame still
    // belongs to the drag.
    EXPECT_FALSE(drag.done);
    Idle();
    drag.Update();
    EXPECT_TRUE(drag.done);
}

TEST_F(ForcedDragTest, AnUnknownStateIsOutOfRange) {
    drag.forceInputState = static_cast<kel::DragAndDropTutorial::State>(7);
    EXPECT_THROW(drag.Update(), std::out_of_range);
}

TEST_F(TutorialKitTest, DragHandTracesHalfTheRangeAtTheMeanSpeed) {
    AddHand();
    // 5 cm, or 196.85 pixels, is the whole length of the path used here.
    const float half = 5.0f * kCm;
    kel::DragAndDropTutorial drag(*world, {{0.0f, 0.0f}, {half, 0.0f}}, false, false, 10.0f, 0.5f, 10.0f,
                                  2.0f, 1.0f, 1.0f);
    Idle();
    drag.Update();
    // The mean of 0.5 and 10 cm per second is 5.25, which makes 5.25 x 39.37 x 0.0625 = 12.9
    // pixels for the first frame.
    EXPECT_NEAR(HandPos().x, (0.5f + 10.0f) / 2.0f * kCm * kDt, 0.01f);
    EXPECT_EQ(HandSprite(), "down.png");
    EXPECT_TRUE(EffectShown());
    // At the end it returns to the start, twice as fast as the top speed, with the idle hand.
    for (int i = 0; i < 40 && !drag.handInReturnState; ++i) drag.Update();
    // At the first frame's speed the path takes 16 updates, so the limit of 40 leaves room, and a
    // hand that never turns back fails here instead of looping forever.
    ASSERT_TRUE(drag.handInReturnState);
    // Sixteen steps of 12.9 pixels would overshoot to about 206.7, so this also checks that the
    // hand stops exactly on the end point.
    EXPECT_FLOAT_EQ(HandPos().x, half);
    drag.Update();
    EXPECT_EQ(HandSprite(), "idle.png");
    // One return frame covers 10 x 39.37 x 0.0625 x 2 = 49.2 pixels, which leaves the hand near x
    // = 147.6.
    EXPECT_NEAR(HandPos().x, half - 10.0f * kCm * kDt * 2.0f, 0.01f);
}

}  // namespace
}  // namespace tutorial_test
