// The hint in a running level: the HUD button, the hand and highlight on the chosen dog until it is tapped,
// the idle nudge on the first levels, one analytics event per hint asked for.
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/hint/HintComponents.h"
#include "game/hint/HintSystem.h"
#include "tutorial/TutorialComponents.h"

namespace game_test {
namespace {

// TestLevel1: "Dog (0)" sits behind "Dog (1)", both facing +Z; "Dog (2)" has a clear way.
class HintTest : public AnalyticsGameTest {
protected:
    game::HintSystem& Hint() { return Controller().sm->Get<game::HintSystem>(); }
    void PressHintButton() {
        kel::Q(World()).For<game::HintUIComp>([](game::HintUIComp& ui) { ui.hintButton->clicked = true; });
        host->RunFrame();
    }
    bool HandShown() {
        bool shown = false;
        kel::Q(World()).For<kel::TutorialHandComp>([&](kel::TutorialHandComp& hand) {
            shown = shown || (hand.fingerImage.Get() != nullptr &&
                              hand.fingerImage->GetGameObject().ActiveInHierarchy());
        });
        return shown;
    }
    int HintEvents() {
        int n = 0;
        for (const auto& e : events) n += e.first == "hint_used_common" ? 1 : 0;
        return n;
    }
};

TEST_F(HintTest, TheButtonPointsTheHandAtADogThatCanLeaveUntilItIsTapped) {
    flow.current = 12;
    Start("TestLevel1");
    EXPECT_FALSE(HandShown());
    PressHintButton();
    ASSERT_TRUE(Hint().Showing());
    EXPECT_EQ(Hint().Target(), Dog("Dog (1)"));
    host->RunFrames(30);
    EXPECT_TRUE(HandShown()) << "the hand stays while the dog waits";
    EXPECT_EQ(events.back(), std::make_pair(std::string("hint_used_common"), 12));

    TapDog("Dog (2)");  // another dog: the hint stays
    EXPECT_TRUE(Hint().Showing());
    TapDog("Dog (1)");
    host->RunFrame();
    EXPECT_FALSE(Hint().Showing());
    EXPECT_FALSE(HandShown());
    EXPECT_EQ(HintEvents(), 1);
}

TEST_F(HintTest, TheNudgeComesByItselfAfterEightIdleSecondsOnTheFirstTenLevelsOnly) {
    struct Case {
        int level;
        bool nudged;
    };
    for (const Case c : {Case{1, true}, Case{10, true}, Case{11, false}}) {
        SCOPED_TRACE(c.level);
        flow.current = c.level;
        Start("TestLevel1");
        host->RunFrames(7 * 60);
        EXPECT_FALSE(Hint().Showing()) << "not before eight seconds";
        TapDog("Dog (2)");  // a tap starts the wait again
        host->RunFrames(7 * 60);
        EXPECT_FALSE(Hint().Showing());
        host->RunFrames(2 * 60);
        EXPECT_EQ(Hint().Showing(), c.nudged);
        if (c.nudged) {
            EXPECT_EQ(Hint().Target(), Dog("Dog (1)"));
        }
    }
    EXPECT_EQ(HintEvents(), 0) << "only a hint the player asks for is counted";
}

TEST_F(HintTest, NoHintOnceTheLevelHasEnded) {
    flow.current = 2;
    Start("TestLevelEmpty");
    PressHintButton();
    EXPECT_FALSE(Hint().Showing());
    EXPECT_EQ(HintEvents(), 0);
}

}  // namespace
}  // namespace game_test
