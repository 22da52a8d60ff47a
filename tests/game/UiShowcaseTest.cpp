// The showcase screen clicked through as a player would: coins fly in and the counter counts only what
// arrived, stacked popups take input only on top and close with their animation, the bar lights its
// points, the tabs page, and the endless list keeps its rows in order while flung.
#include "UiShowcaseFixture.h"
#include "ecs/World.h"
#include "ecs_bridge/GameObjectEntity.h"
#include "ui/BarComps.h"
#include "ui/CurrencyComps.h"
#include "ui/PagedScrollViewMono.h"
#include "ui/PopupComps.h"
#include "ui/UIComps.h"

namespace game_test {
namespace {

// The name must belong to a live object that carries a GameObjectEntity, as neither lookup is
// checked for null.
kel::Entity EntityOf(const std::string& name) {
    return engine::GameObject::Find(name)->GetComponent<kel::GameObjectEntity>()->entity;
}

// Looked up anew on each call, so a test reads the present values and holds no reference across
// frames.
kel::CurrencyDataComp& Wallet() {
    return EntityOf("Wallet").GetComponent<kel::CurrencyDataComp>();
}

std::string CounterText() {
    return engine::GameObject::Find("CoinText")->GetComponent<engine::TextComponent>()->text;
}

TEST_F(UiShowcaseTest, CollectedCoinsShowOnlyAsTheyLandAndAllArrive) {
    Open();
    EXPECT_EQ(CounterText(), "1,250");
    TapOn("PagerCanvas/Pager/Pages/Home/CollectButton");
    // The wallet is credited in full by the time the tap returns, 1250 + 12 * 10 = 1370, while the
    // 120 still flying is tracked apart from it.
    EXPECT_EQ(Wallet().value, 1370);
    EXPECT_EQ(Wallet().liveParticleValues, 120) << "12 coins of 10 in flight";
    std::vector<kel::CurrencyAmount> shown;
    for (int i = 0; i < 90; ++i) {
        host->RunFrame();
        const kel::CurrencyAmount display = Wallet().DisplayValue();
        EXPECT_LE(display, 1370);
        // Records a value only when it differs from the last one. A counter that jumped straight
        // from 1250 to 1370 would leave two entries, so asking for more than two demands at least
        // one step in between.
        if (shown.empty() || shown.back() != display) shown.push_back(display);
    }
    EXPECT_EQ(Wallet().DisplayValue(), 1370);
    EXPECT_EQ(Wallet().notReadyToBeDisplayed, 0);
    EXPECT_GT(shown.size(), 2u) << "the counter rose coin by coin";
    EXPECT_EQ(CounterText(), "1,370");
}

// 2,500,000,000 is above 2,147,483,647, the largest signed 32-bit integer, so the sum has to stay
// in a wider type from purchase to text. It also doesn't divide evenly by the 12 coins: 12 *
// 208,333,333 is 2,499,999,996, and the 4 left over must arrive too.
TEST_F(UiShowcaseTest, TheChestBeyondThirtyTwoBitsArrivesExactly) {
    Open();
    TapOn("HudCanvas/TabBar/ShopTab");
    // The tap on Buy aims at the button's present place on the screen, so the page has to finish
    // sliding in first.
    host->RunFrames(90);
    EXPECT_EQ(engine::GameObject::Find("Pager")->GetComponent<kel::PagedScrollViewMono>()->currentPageIdx, 2);
    TapOn("PagerCanvas/Pager/Pages/Shop/ChestOffer/Buy");
    EXPECT_EQ(Wallet().liveParticleValues, 2500000000LL);
    EXPECT_EQ(EntityOf("CoinSpawner").GetComponent<kel::CurrencySpawnerComp>().liveParticles, 12);
    host->RunFrames(90);
    EXPECT_EQ(Wallet().DisplayValue(), kel::CurrencyAmount(2500001250LL));
    EXPECT_EQ(CounterText(), "2,500,001,250");
}

TEST_F(UiShowcaseTest, StackedPopupsTakeInputOnTopAndTheTopOneClosesWithItsAnimation) {
    Open();
    // The counter is static and may not start at zero here, so the test compares against its value
    // before the first popup.
    const int before = kel::PopupComp::popupCounter;
    TapOn("PagerCanvas/Pager/Pages/Home/GiftButton");
    host->RunFrames(30);
    ASSERT_NE(engine::GameObject::Find("DailyPopup(Clone)"), nullptr);
    EXPECT_EQ(kel::PopupComp::popupCounter, before + 1);
    TapOn("DailyPopup(Clone)/Panel/BonusButton");
    host->RunFrames(30);
    ASSERT_NE(engine::GameObject::Find("BonusPopup(Clone)"), nullptr);
    EXPECT_EQ(kel::PopupComp::popupCounter, before + 2);
    const kel::Entity daily = EntityOf("DailyPopup(Clone)");
    // State 1 marks the popup as covered. It goes back to 0, and its raycaster is enabled again,
    // once the popup above it is gone.
    EXPECT_EQ(daily.GetComponent<kel::UIStateComp>().state, 1);
    EXPECT_FALSE(At("DailyPopup(Clone)")->GetComponent<engine::GraphicRaycasterComponent>()->IsEnabled());
    EXPECT_EQ(At("DailyPopup(Clone)")->GetComponent<engine::CanvasComponent>()->sortingOrder + 1,
              At("BonusPopup(Clone)")->GetComponent<engine::CanvasComponent>()->sortingOrder);

    // The daily popup's claim button lies under the bonus popup's dim: a tap there reaches the top popup
    // only.
    TapOn("DailyPopup(Clone)/Panel/Close");
    // Still the opening 1250: had the tap reached the covered popup, its 500 would have been
    // added.
    EXPECT_EQ(Wallet().value, 1250);
    TapOn("BonusPopup(Clone)/Panel/Close");
    EXPECT_NE(engine::GameObject::Find("BonusPopup(Clone)"), nullptr)
        << "closing plays the hide animation first";
    host->RunFrames(30);
    EXPECT_EQ(engine::GameObject::Find("BonusPopup(Clone)"), nullptr);
    EXPECT_EQ(kel::PopupComp::popupCounter, before + 1);
    EXPECT_EQ(daily.GetComponent<kel::UIStateComp>().state, 0);
    EXPECT_TRUE(At("DailyPopup(Clone)")->GetComponent<engine::GraphicRaycasterComponent>()->IsEnabled());

    TapOn("DailyPopup(Clone)/Panel/Close");
    // The claim pays at once, 1250 + 500 = 1750, while the popup's object stays until its hide
    // animation ends. The displayed value is compared only after the 60 frames.
    EXPECT_EQ(Wallet().value, 1750);
    host->RunFrames(60);
    EXPECT_EQ(engine::GameObject::Find("DailyPopup(Clone)"), nullptr);
    EXPECT_EQ(kel::PopupComp::popupCounter, before);
    EXPECT_EQ(Wallet().DisplayValue(), 1750);
}

TEST_F(UiShowcaseTest, PlayFillsTheBarLightingItsPointsAndPastFullItEmpties) {
    Open();
    const kel::Entity bar = EntityOf("BarFill");
    // Counts the points whose state is 0, which is the lit state here. The bar's entity is
    // captured once, but the points are read again on each call.
    const auto lit = [&] {
        int n = 0;
        for (const kel::Entity& p : bar.GetComponent<kel::BarPointsComp>().points)
            n += p.GetComponent<kel::UIStateComp>().state == 0;
        return n;
    };
    // The lit points trail the presses by one: none after the first press, four after the fifth,
    // when the bar is full. The 40 frames let the fill finish moving before the count.
    for (int press = 1; press <= 5; ++press) {
        TapOn("PagerCanvas/Pager/Pages/Home/PlayButton");
        host->RunFrames(40);
        EXPECT_EQ(lit(), press - 1) << "after press " << press;
    }
    EXPECT_FLOAT_EQ(engine::GameObject::Find("BarFill")->GetComponent<engine::ImageComponent>()->FillAmount(),
                    1.0f);
    // The sixth press goes past full, so the bar wraps and every point goes dark. It gets 120
    // frames instead of 40 because the fill has to reach the end and empty again.
    TapOn("PagerCanvas/Pager/Pages/Home/PlayButton");
    host->RunFrames(120);
    EXPECT_EQ(lit(), 0);
}

TEST_F(UiShowcaseTest, TheLevelListKeepsItsRowsInOrderWhileFlungBothWays) {
    Open();
    TapOn("HudCanvas/TabBar/LevelsTab");
    host->RunFrames(60);
    kel::InfiniteScrollViewMono& list =
        *engine::GameObject::Find("LevelList")->GetComponent<kel::InfiniteScrollViewMono>();
    // Holds when the list has exactly 14 rows and row i carries the index TopItemIdx() + i. With
    // the top at 1 the rows must read 1 to 14, and with the top at 5 they must read 5 to 18. A row
    // without an index makes at() throw, which fails the test as well.
    const auto contiguous = [&] {
        if (list.items.size() != 14u) return false;
        for (std::size_t i = 0; i < list.items.size(); ++i)
            if (list.itemIdxMap.at(list.items[i].Get()) != list.TopItemIdx() + static_cast<int>(i))
                return false;
        return true;
    };
    ASSERT_TRUE(contiguous());
    EXPECT_EQ(list.TopItemIdx(), 1);
    const glm::vec2 centre = CentreOf("LevelList");
    int deepest = 1;
    for (int fling = 0; fling < 8; ++fling) {
        // A quick upward swipe: the content follows and keeps going once released.
        input.PressAt(centre - glm::vec2(0, 150), -1);
        host->RunFrame();
        // Four moves of 80 pixels, one per frame, go from 150 below the centre to 170 above it.
        // The release happens at that same last point, so letting go adds no jump of its own.
        for (int s = 1; s <= 4; ++s) {
            input.MoveTo(centre - glm::vec2(0, 150) + glm::vec2(0, 80.0f * s), -1);
            host->RunFrame();
        }
        input.ReleaseAt(centre + glm::vec2(0, 170), -1);
        // The order is checked on each frame of the glide, not just at rest, because rows are
        // reused while the list moves. ASSERT stops at the first broken frame, so its message
        // names the right one.
        for (int i = 0; i < 40; ++i) {
            host->RunFrame();
            ASSERT_TRUE(contiguous()) << "fling " << fling << " frame " << i;
        }
        deepest = std::max(deepest, list.TopItemIdx());
    }
    EXPECT_GT(deepest, 20) << "the flings went deep into the list";
    // The same swipe mirrored, from 150 above the centre to 170 below. It stops as soon as the top
    // row is 1 after a glide, with 20 flings as the limit. An index below 1 would also end the
    // loop and then fail the final check.
    for (int fling = 0; fling < 20 && list.TopItemIdx() > 1; ++fling) {
        input.PressAt(centre + glm::vec2(0, 150), -1);
        host->RunFrame();
        for (int s = 1; s <= 4; ++s) {
            input.MoveTo(centre + glm::vec2(0, 150) - glm::vec2(0, 80.0f * s), -1);
            host->RunFrame();
        }
        input.ReleaseAt(centre - glm::vec2(0, 170), -1);
        for (int i = 0; i < 40; ++i) {
            host->RunFrame();
            ASSERT_TRUE(contiguous()) << "back, fling " << fling;
        }
    }
    EXPECT_EQ(list.TopItemIdx(), 1) << "back at the top, and never below 1";
}

}  // namespace
}  // namespace game_test
