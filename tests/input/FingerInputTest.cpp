/*
 * Scripts mouse and touch input frame by frame and checks the Finger records built from it.
 * MouseFrame and TouchFrame set what the source reports and call Update once, and each record
 * compares the new sample with the one kept from the frame before. Order therefore matters: a drag
 * or release means something only after its press. State, source and manual delta time are static
 * and are reset around each fixture test. The last tests cover the hand-made records of FakeInput
 * and the ray to plane hits, which need no source.
 */
#include "input/FingerInput.h"

#include <gtest/gtest.h>

#include "ScriptedFingerSource.h"
#include "core/GameTime.h"
#include "input/FakeInput.h"
#include "support/AllocationCounter.h"

namespace {

using kel::Finger;
using kel::FingerInput;
using kel::TouchPhase;
using kel_test::ScriptedFingerSource;

class FingerInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        FingerInput::State() = kel::FingerManagerState();
        FingerInput::SetSource(&source);
        // Each Update counts as a tenth of a second, which makes the expected durations exact: 0.1
        // one frame after the press, 0.2 after two.
        kel::GameTime::SetManualDeltaTime(0.1f);
    }
    void TearDown() override {
        // The source is a member of the fixture and must not stay registered after it is gone.
        FingerInput::SetSource(nullptr);
        FingerInput::State() = kel::FingerManagerState();
        kel::GameTime::SetManualDeltaTime(0.0f);
    }

    // One frame of mouse input.
    void MouseFrame(glm::vec2 pos, bool down, bool up) {
        // down and up mark the frame of the change, not the state between: a held button is a
        // frame with both false.
        source.mousePos = pos;
        source.mouseDown = down;
        source.mouseUp = up;
        FingerInput::Update();
    }

    void TouchFrame(std::vector<kel::TouchSample> touches) {
        // Replaces the whole list, so a touch that is left out is absent in this frame.
        source.touches = std::move(touches);
        FingerInput::Update();
    }

    ScriptedFingerSource source;
};

TEST_F(FingerInputTest, MousePressDragReleaseSequence) {
    MouseFrame({100, 200}, true, false);
    Finger f = FingerInput::Default();
    EXPECT_TRUE(f.downThisFrame);
    EXPECT_TRUE(f.down);
    EXPECT_FALSE(f.upThisFrame);
    EXPECT_EQ(f.pos, glm::vec2(100, 200));
    // A press has no earlier position, so old, start and current position are the same and nothing
    // has moved yet.
    EXPECT_EQ(f.oldPos, glm::vec2(100, 200));
    EXPECT_EQ(f.startPos, glm::vec2(100, 200));
    EXPECT_FLOAT_EQ(f.duration, 0.0f);
    EXPECT_FLOAT_EQ(f.totalDelta, 0.0f);
    EXPECT_EQ(f.id, -1);
    EXPECT_TRUE(f.downThisFrameNoUI());

    MouseFrame({130, 240}, false, false);
    f = FingerInput::Default();
    EXPECT_FALSE(f.downThisFrame);
    EXPECT_TRUE(f.down);
    EXPECT_EQ(f.oldPos, glm::vec2(100, 200));
    EXPECT_EQ(f.startPos, glm::vec2(100, 200));
    // A move of (30, 40) has a length of 50.
    EXPECT_FLOAT_EQ(f.totalDelta, 50.0f);
    EXPECT_FLOAT_EQ(f.duration, 0.1f);
    EXPECT_FLOAT_EQ(f.DeltaInch().x, 0.3f);  // (30, 40) / 100 dpi
    EXPECT_FLOAT_EQ(f.DeltaInch().y, 0.4f);

    MouseFrame({130, 240}, false, false);  // held still
    f = FingerInput::Default();
    // The old position catches up when the finger rests, while the distance covered stays at 50.
    EXPECT_EQ(f.oldPos, glm::vec2(130, 240));
    EXPECT_FLOAT_EQ(f.duration, 0.2f);
    EXPECT_FLOAT_EQ(f.totalDelta, 50.0f);

    MouseFrame({130, 240}, false, true);
    f = FingerInput::Default();
    EXPECT_TRUE(f.upThisFrame);
    EXPECT_FALSE(f.down);
    EXPECT_EQ(f.pos, glm::vec2(130, 240));
    EXPECT_EQ(f.id, -1);

    // The frame after the release no longer knows the press, whatever the mouse does without a
    // button.
    MouseFrame({300, 300}, false, false);
    EXPECT_EQ(FingerInput::Default(), Finger{});
}

TEST_F(FingerInputTest, PressThatStartsOnAWidgetStaysAWidgetPress) {
    source.overWidget = {kel::IFingerSource::MousePointerId};
    MouseFrame({10, 10}, true, false);
    Finger f = FingerInput::Default();
    EXPECT_TRUE(f.onUI);
    EXPECT_TRUE(f.inputStartedOnUI);
    EXPECT_FALSE(f.downThisFrameNoUI());
    EXPECT_FALSE(f.downNoUI());

    source.overWidget.clear();  // dragged off the widget
    MouseFrame({200, 10}, false, false);
    f = FingerInput::Default();
    EXPECT_FALSE(f.onUI);
    EXPECT_TRUE(f.inputStartedOnUI);
    // Leaving the widget does not turn the press into a board press; where it started decides.
    EXPECT_FALSE(f.downNoUI());

    // Without an event system nothing is over a widget.
    source.eventSystem = false;
    // The pointer is still listed as over a widget, so only the missing event system can explain
    // the result.
    source.overWidget = {kel::IFingerSource::MousePointerId};
    // The old press has to end first, or the next record would keep its start on the widget.
    MouseFrame({200, 10}, false, true);
    MouseFrame({50, 50}, true, false);
    f = FingerInput::Default();
    EXPECT_FALSE(f.onUI);
    EXPECT_TRUE(f.downNoUI());
}

TEST_F(FingerInputTest, DpiFallsBackTo128) {
    // Zero and negative densities count as unknown.
    const struct { float reported, expected; } cases[] = {{0.0f, 128.0f}, {-5.0f, 128.0f}, {326.0f, 326.0f}};
    for (const auto& c : cases) {
        source.dpi = c.reported;
        EXPECT_FLOAT_EQ(Finger::DPI(), c.expected) << c.reported;
    }
    // With no source at all the same fallback applies.
    FingerInput::SetSource(nullptr);
    EXPECT_FLOAT_EQ(Finger::DPI(), 128.0f);
}

TEST_F(FingerInputTest, MobileReadsTouchesByFingerIdAndDesktopReadsTheMouse) {
    source.mobile = true;
    MouseFrame({1, 1}, true, false);
    // Id 1 comes first in the list on purpose: the default finger is the one with id 0, not the
    // first entry.
    TouchFrame({{1, TouchPhase::Began, {10, 10}}, {0, TouchPhase::Began, {20, 20}}});
    EXPECT_EQ(FingerInput::Default().pos, glm::vec2(20, 20));
    EXPECT_EQ(FingerInput::Default().id, 0);
    EXPECT_EQ(FingerInput::GetById(1).pos, glm::vec2(10, 10));
    // An id with no touch gives a blank record, not an error.
    EXPECT_EQ(FingerInput::GetById(7), Finger{});

    source.mobile = false;
    // No Update runs after the switch, so the platform is looked at when the finger is read.
    EXPECT_EQ(FingerInput::Default().id, -1);
    EXPECT_EQ(FingerInput::GetById(1).id, -1);  // the mouse answers for every id
}

TEST_F(FingerInputTest, TouchesFollowTheirOwnHistoryByIdWhateverTheirOrder) {
    source.mobile = true;
    TouchFrame({{0, TouchPhase::Began, {0, 0}}, {3, TouchPhase::Began, {50, 50}}});
    // The order is reversed from the frame before. Matching by list position would give finger 3
    // the old position (0, 0) instead of (50, 50).
    TouchFrame({{3, TouchPhase::Moved, {50, 80}}, {0, TouchPhase::Stationary, {0, 0}}});
    Finger three = FingerInput::GetById(3);
    EXPECT_TRUE(three.down);
    EXPECT_FALSE(three.downThisFrame);
    EXPECT_EQ(three.oldPos, glm::vec2(50, 50));
    EXPECT_FLOAT_EQ(three.totalDelta, 30.0f);
    EXPECT_FLOAT_EQ(three.duration, 0.1f);
    TouchFrame({{0, TouchPhase::Ended, {0, 0}}, {3, TouchPhase::Moved, {50, 90}}});
    EXPECT_TRUE(FingerInput::Default().upThisFrame);
    EXPECT_FALSE(FingerInput::Default().down);
    // From y 50 over 80 to 90 makes 40 in total.
    EXPECT_FLOAT_EQ(FingerInput::GetById(3).totalDelta, 40.0f);
}

TEST_F(FingerInputTest, TablesGrowForLargeIdsAndManyTouches) {
    source.mobile = true;
    kel::FingerManagerState& state = FingerInput::State();
    // Id 25 held in a stale record: its first frame of the press must still be fresh.
    TouchFrame({{25, TouchPhase::Began, {5, 5}}});
    // The table grows to twice the id that did not fit: 25 gives 50 entries.
    EXPECT_EQ(state.fingerIdToOld.size(), 50u);
    Finger f = FingerInput::GetById(25);
    EXPECT_TRUE(f.downThisFrame);
    EXPECT_FLOAT_EQ(f.duration, 0.0f);
    // This frame's record is stored under its id, where the next frame finds it as the old one.
    EXPECT_EQ(state.fingerIdToOld[25], f);

    std::vector<kel::TouchSample> many;
    for (int id = 0; id < 10; ++id) many.push_back({id, TouchPhase::Began, {float(id), 0}});
    TouchFrame(many);
    EXPECT_EQ(state.fingers.size(), 20u);  // ten touches do not fit in ten entries
    EXPECT_EQ(state.fingerCount, 10);
    EXPECT_EQ(FingerInput::GetById(9).pos, glm::vec2(9, 0));
    EXPECT_EQ(state.fingerIdToOld.size(), 50u);

    // Ids that cannot index a table neither crash nor grow it.
    TouchFrame({{-4, TouchPhase::Began, {1, 1}}, {0x7fffffff, TouchPhase::Began, {2, 2}}});
    // Id -4 has no entry in the history table, yet its touch can be read in the frame that reports
    // it.
    EXPECT_EQ(FingerInput::GetById(-4).pos, glm::vec2(1, 1));
    EXPECT_EQ(state.fingerIdToOld.size(), 50u);
}

TEST_F(FingerInputTest, CancelledTouchStaysDownUntilItsIdBeginsAgain) {
    source.mobile = true;
    TouchFrame({{2, TouchPhase::Began, {0, 0}}});
    TouchFrame({{2, TouchPhase::Canceled, {10, 0}}});
    EXPECT_TRUE(FingerInput::GetById(2).down);
    TouchFrame({});
    // With the touch gone the finger reads as blank, but its history entry still says down. The
    // next Began must not continue from that.
    EXPECT_EQ(FingerInput::GetById(2), Finger{});
    EXPECT_TRUE(FingerInput::State().fingerIdToOld[2].down);
    TouchFrame({{2, TouchPhase::Began, {40, 40}}});
    Finger f = FingerInput::GetById(2);
    EXPECT_TRUE(f.downThisFrame);
    // Continuing the stale record would give the start (0, 0) and a distance above zero.
    EXPECT_EQ(f.startPos, glm::vec2(40, 40));
    EXPECT_FLOAT_EQ(f.totalDelta, 0.0f);
}

TEST_F(FingerInputTest, OverridesLastForTheRestOfTheFrameOnly) {
    for (bool mobile : {false, true}) {
        source.mobile = mobile;
        FingerInput::State() = kel::FingerManagerState();
        // Mouse and touch report the same movement, so one sequence of checks serves both
        // platforms; the Update inside MouseFrame reads whichever applies.
        source.touches = {{0, TouchPhase::Began, {100, 100}}};
        MouseFrame({100, 100}, true, false);
        Finger fake = kel::FakeInput::StartWithDownThisFrame({7, 7}, false);
        FingerInput::SetDefault(fake);
        EXPECT_EQ(FingerInput::Default(), fake) << mobile;

        source.touches = {{0, TouchPhase::Moved, {110, 100}}};
        MouseFrame({110, 100}, false, false);
        Finger real = FingerInput::Default();
        // Had the override entered the history, the old position would be (7, 7).
        EXPECT_EQ(real.oldPos, glm::vec2(100, 100)) << mobile;  // rebuilt from the real history
        EXPECT_FLOAT_EQ(real.totalDelta, 10.0f) << mobile;

        FingerInput::ResetAll();
        // The reset blanks what is read in this frame only; the next Update finds the press still
        // down.
        EXPECT_EQ(FingerInput::Default(), Finger{}) << mobile;
        MouseFrame({120, 100}, false, false);
        EXPECT_TRUE(FingerInput::Default().down) << mobile;
    }
}

TEST_F(FingerInputTest, SteadyFramesDoNotAllocate) {
    source.mobile = true;
    TouchFrame({{0, TouchPhase::Began, {0, 0}}, {1, TouchPhase::Began, {5, 5}}});
    // The moved touches are set before counting starts, and the loop calls Update directly,
    // because TouchFrame would build a new vector for each call.
    source.touches = {{0, TouchPhase::Moved, {1, 0}}, {1, TouchPhase::Moved, {6, 5}}};
    std::size_t before = kel_test::AllocationCount();
    for (int i = 0; i < 20; ++i) FingerInput::Update();
    EXPECT_EQ(kel_test::AllocationCount(), before);
}

TEST(FakeInputTest, PressMoveReleaseRecords) {
    // With half a second per step the move ends at a duration of 0.5 and the release at 1.0.
    kel::GameTime::SetManualDeltaTime(0.5f);
    Finger f = kel::FakeInput::StartWithDownThisFrame({10, 20}, true);
    EXPECT_EQ(f.pos, f.oldPos);
    EXPECT_EQ(f.startPos, glm::vec2(10, 20));
    EXPECT_TRUE(f.downThisFrame && f.down && f.onUI && f.inputStartedOnUI);
    EXPECT_EQ(f.id, 0);

    kel::FakeInput::MoveFinger(f, {13, 24}, false);
    EXPECT_EQ(f.oldPos, glm::vec2(10, 20));
    EXPECT_EQ(f.pos, glm::vec2(13, 24));
    EXPECT_EQ(f.startPos, glm::vec2(10, 20));
    // The start on a widget is carried along, while onUI follows the argument of each call.
    EXPECT_TRUE(f.down && f.inputStartedOnUI);
    EXPECT_FALSE(f.downThisFrame || f.upThisFrame || f.onUI);
    EXPECT_FLOAT_EQ(f.duration, 0.5f);
    EXPECT_FLOAT_EQ(f.totalDelta, 5.0f);
    EXPECT_EQ(f.id, -1);

    kel::FakeInput::EndWithUpThisFrame(f, true);
    EXPECT_EQ(f.oldPos, glm::vec2(13, 24));
    EXPECT_EQ(f.pos, glm::vec2(13, 24));
    EXPECT_TRUE(f.upThisFrame && f.onUI && f.inputStartedOnUI);
    EXPECT_FALSE(f.down || f.downThisFrame);
    EXPECT_FLOAT_EQ(f.duration, 1.0f);
    // Unlike the duration, the distance of 5 from the move is not carried into the release record.
    EXPECT_FLOAT_EQ(f.totalDelta, 0.0f);
    // There is no fixture here to restore the shared delta time.
    kel::GameTime::SetManualDeltaTime(0.0f);
}

// Looks straight down from (0, 10, 0); screen pixels map to world x/z one to one around (100, 100).
struct TopDownCamera : kel::ICameraRays {
    kel::Ray ScreenPointToRay(const glm::vec2& p) const override {
        return {{p.x - 100.0f, 10.0f, p.y - 100.0f}, {0.0f, -1.0f, 0.0f}};
    }
};

TEST(FingerHitTest, HitPlaneFindsTheBoardPointAndParallelRaysGiveTheOrigin) {
    TopDownCamera camera;
    Finger f;
    f.pos = {100, 100};
    glm::vec3 hit = f.HitY(0.0f, &camera);
    EXPECT_FLOAT_EQ(hit.x, 0.0f);
    EXPECT_FLOAT_EQ(hit.y, 0.0f);
    EXPECT_FLOAT_EQ(hit.z, 0.0f);
    // Pixel x 130 is 30 to the right of the centre at 100, and a vertical ray keeps that at any
    // height.
    EXPECT_FLOAT_EQ(Finger::HitY({130, 80}, 2.0f, &camera).x, 30.0f);
    EXPECT_FLOAT_EQ(Finger::HitY({130, 80}, 2.0f, &camera).y, 2.0f);
    // The camera is at height 10 and looks down, so a plane at 20 is met only by extending the ray
    // backwards.
    EXPECT_FLOAT_EQ(Finger::HitY({130, 80}, 20.0f, &camera).y, 20.0f);  // behind the camera counts

    kel::Ray parallel{{1, 5, 2}, {1, 0, 0}};
    // The ray runs level at height 5 and never meets the plane at 0, so its own origin comes back.
    EXPECT_EQ(Finger::HitPlane(parallel, kel::Plane({0, 1, 0}, 0.0f)), glm::vec3(1, 5, 2));

    EXPECT_THROW(f.HitY(0.0f), std::invalid_argument);  // no main camera installed
    Finger::SetMainCamera([]() -> const kel::ICameraRays* {
        // Static, so the returned pointer stays valid after the lambda returns.
        static TopDownCamera main;
        return &main;
    });
    EXPECT_FLOAT_EQ(f.HitY(0.0f).y, 0.0f);
    // The camera getter is shared by all fingers and is removed again for later tests.
    Finger::SetMainCamera(nullptr);
}

}  // namespace
