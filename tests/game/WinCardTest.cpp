// The win card: taps and bumps counted by the game, stars from bumps, the best rating kept in the save, the
// jingle and button sounds.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/score/LevelScore.h"
#include "game/score/StarRating.h"
#include "game/screens/ScreenComponents.h"
#include "game/screens/UiSounds.h"
#include "game/screens/WinCardComponents.h"
#include "save/SaveUtils.h"
#include "ui/CurrencyComps.h"
#include "ui/UIComps.h"

namespace game_test {
namespace {

using game::StarRating;

TEST(StarRatingTest, StarsFromBumps) {
    struct Case {
        int bumps, stars;
    };
    // The cases sit on both sides of each limit: no bumps give three stars, one or two give two,
    // three or more give one. A negative count is rated like zero.
    const Case cases[] = {{0, 3}, {1, 2}, {2, 2}, {3, 1}, {12, 1}, {-1, 3}};
    for (const Case& c : cases) EXPECT_EQ(StarRating::ForBumps(c.bumps), c.stars) << c.bumps << " bumps";
}

// TestLevel1: "Dog (0)" sits behind "Dog (1)", both facing +Z; "Dog (2)" has a clear way.
class WinCardTest : public GameTest {
protected:
    struct Card {
        std::string stars, stats, best;
    };

    // Adds two taps and one bump. Dog (0) runs into Dog (1), jumps back, and the second tap sends
    // it home, so the helper can be repeated from the same start. It needs Dog (1) still in place,
    // so it must run before any dog leaves.
    void Bump() {
        kel::Entity dog = Dog("Dog (0)");
        TapDog("Dog (0)");
        ASSERT_TRUE(host->RunUntil([&] { return dog.HasComponent<game::JumpBackComp>(); }, 120));
        ASSERT_TRUE(RunUntilResting("Dog (0)"));
        TapDog("Dog (0)");  // walks home: a tap, no bump
        ASSERT_TRUE(RunUntilResting("Dog (0)"));
    }
    void Leave(const std::string& name) {
        // The handle is taken before the tap, so the wait can ask it whether the dog is gone
        // without looking the name up again.
        kel::Entity dog = Dog(name);
        TapDog(name);
        ASSERT_TRUE(host->RunUntil([&] { return !dog.IsAlive(); }, 400)) << name;
    }
    // Plays level 5 with `bumps` bumps and returns the card as shown.
    Card Play(int bumps) {
        // Set before Start so that the run is rated as level 5, the number later passed to
        // StarRating::Best.
        flow.current = 5;
        Start("TestLevel1");
        for (int i = 0; i < bumps; ++i) Bump();
        // Dog (1) goes first because it blocks Dog (0). These three taps and two per bump make 2 *
        // bumps + 3 in all: 3 taps without bumps, 5 with one, 9 with three.
        for (const char* d : {"Dog (1)", "Dog (0)", "Dog (2)"}) Leave(d);
        Card card;
        const bool shown = host->RunUntil(
            [&] {
                bool filled = false;
                kel::Q(World()).For<game::WinCardComp>([&](game::WinCardComp& c) {
                    // The card can exist before its texts are written, so an unfilled one keeps
                    // the wait going. If it never fills within 120 frames, Play records a failure
                    // and returns empty strings.
                    if (!c.filled) return;
                    filled = true;
                    card = {c.starsText->text, c.statsText->text, c.bestText->text};
                });
                return filled;
            },
            120);
        EXPECT_TRUE(shown);
        return card;
    }
};

TEST_F(WinCardTest, CardShowsTapsBumpsAndStarsAndTheBestIsKeptAcrossRuns) {
    // The request count runs on across tests, so only the difference counts.
    const int jingles = game::UiSounds::Requests("synth:jingle");
    Card c = Play(1);
    EXPECT_EQ(c.stars, "★★☆");
    EXPECT_EQ(c.stats, "Taps 5   Bumps 1");
    // The first run shows its own two stars as the best. "New best!" comes in the next run, where
    // three stars beat an earlier two.
    EXPECT_EQ(c.best, "Best ★★☆");
    EXPECT_EQ(game::UiSounds::Requests("synth:jingle"), jingles + 1) << "one jingle per card";
    EXPECT_EQ(StarRating::Best(5), 2);

    c = Play(0);
    EXPECT_EQ(c.stars, "★★★");
    EXPECT_EQ(c.stats, "Taps 3   Bumps 0");
    EXPECT_EQ(c.best, "New best!");

    c = Play(3);
    EXPECT_EQ(c.stars, "★☆☆");
    EXPECT_EQ(c.stats, "Taps 9   Bumps 3");
    EXPECT_EQ(c.best, "Best ★★★") << "a worse run keeps the best";
    EXPECT_EQ(StarRating::Best(5), 3);
    EXPECT_EQ(StarRating::Best(6), 0) << "other levels untouched";

    // Written and read back as the next run of the game would.
    kel::SaveUtils::SaveAll();
    // Drops the save state held in memory, so the three stars read next have to come from what was
    // written.
    kel::SaveUtils::Reset();
    EXPECT_EQ(StarRating::Best(5), 3);
}

TEST_F(WinCardTest, OneCoinPerStarFliesIntoTheCounter) {
    // The counter text of the card, and the most coins seen in flight at once.
    auto watchCoins = [&](std::string& counter, int& mostInFlight) {
        // Waits until coins have been seen in flight and no wallet has an amount still on its way.
        // Before the coins start nothing is on its way either, so without mostInFlight > 0 the
        // wait would end at once. For the same reason the caller sets the maximum back to 0 before
        // the second card.
        return host->RunUntil(
            [&] {
                kel::Q(World()).For<kel::CurrencySpawnerComp>([&](kel::CurrencySpawnerComp& s) {
                    mostInFlight = std::max(mostInFlight, s.liveParticles);
                });
                kel::Q(World()).Include<kel::CurrencyReferenceComp>().For<kel::TextComp>(
                    [&](kel::TextComp& t) { counter = t.textWidget->text; });
                bool landed = true;
                kel::Q(World()).For<kel::CurrencyDataComp>(
                    [&](kel::CurrencyDataComp& w) { landed = landed && w.notReadyToBeDisplayed == 0; });
                return landed && mostInFlight > 0;
            },
            240);
    };
    std::string counter;
    int most = 0;
    Play(1);
    ASSERT_TRUE(watchCoins(counter, most));
    // The text read during the wait may be from before the last coin was counted, so one more
    // frame runs and the counter is read again.
    host->RunFrame();
    kel::Q(World()).Include<kel::CurrencyReferenceComp>().For<kel::TextComp>(
        [&](kel::TextComp& t) { counter = t.textWidget->text; });
    EXPECT_EQ(counter, "2");
    EXPECT_EQ(most, 2) << "two stars, two coins";
    most = 0;
    Play(0);
    ASSERT_TRUE(watchCoins(counter, most));
    host->RunFrame();
    kel::Q(World()).Include<kel::CurrencyReferenceComp>().For<kel::TextComp>(
        [&](kel::TextComp& t) { counter = t.textWidget->text; });
    EXPECT_EQ(counter, "5") << "the total carries over from the last card";
    // Coins add up over runs, 2 + 3 = 5, unlike the rating, which keeps only the best.
    EXPECT_EQ(StarRating::Coins(), 5);
}

TEST_F(WinCardTest, TheEndScreensButtonsSound) {
    flow.current = 2;
    Start("TestLevelEmpty");
    // No tap is needed: the empty level reaches its end screen on its own.
    ASSERT_TRUE(host->RunUntil([&] { return FindRoot("LevelComplete(Clone)") != nullptr; }, 120));
    host->RunFrames(2);  // laid out
    const int before = game::UiSounds::Requests("synth:button");
    // Sets the click flag directly instead of tapping. The next frame must turn it into one sound
    // request and one reload.
    kel::Q(World()).For<game::RestartButtonComp>(
        [](game::RestartButtonComp& b) { b.buttonMono->clicked = true; });
    host->RunFrame();
    EXPECT_EQ(game::UiSounds::Requests("synth:button"), before + 1);
    EXPECT_EQ(flow.reloads, 1);
}

}  // namespace
}  // namespace game_test
