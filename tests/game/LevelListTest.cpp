// The level list: opened from the HUD, one row per level up to the last unlocked and a few locked after it;
// an open row loads its level through the scene flow, a locked one is refused.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/widgets/WidgetComponents.h"
#include "game/hint/HintSystem.h"
#include "game/score/StarRating.h"
#include "game/screens/LevelListComponents.h"
#include "game/screens/LevelListSystem.h"

namespace game_test {
namespace {

using game::LevelListSystem;

class LevelListTest : public GameTest {
protected:
    void OpenList() {
        kel::Q(World()).For<game::LevelListButtonComp>(
            [](game::LevelListButtonComp& b) { b.levelsButton->clicked = true; });
        host->RunFrames(3);
    }
    engine::ButtonComponent* RowButton(int levelNo) {
        engine::GameObject* row = FindRoot("Level " + std::to_string(levelNo));
        return row != nullptr ? row->GetComponent<engine::ButtonComponent>() : nullptr;
    }
    std::string RowText(int levelNo, const std::string& child) {
        engine::GameObject* row = FindRoot("Level " + std::to_string(levelNo));
        engine::Transform* t = row != nullptr ? row->GetTransform().Find(child) : nullptr;
        auto* text = t != nullptr ? t->GetGameObject().GetComponent<engine::TextComponent>() : nullptr;
        return text != nullptr ? text->text : "<none>";
    }
};

TEST_F(LevelListTest, OpensALevelUpToTheLastUnlockedAndRefusesALockedOne) {
    struct Case {
        int level;
        bool opens;
    };
    flow.lastUnlocked = 4;
    for (const Case c : {Case{1, true}, Case{4, true}, Case{5, false}, Case{0, false}, Case{-3, false}}) {
        flow.loads.clear();
        EXPECT_EQ(LevelListSystem::OpenLevel(c.level), c.opens) << c.level;
        EXPECT_EQ(flow.loads, c.opens ? std::vector<int>{c.level} : std::vector<int>{}) << c.level;
    }
    EXPECT_EQ(LevelListSystem::RowCount(4), 4 + LevelListSystem::kLockedRowsShown);
}

TEST_F(LevelListTest, TheHudButtonListsTheLevelsAndARowTapLoadsItsLevel) {
    flow.current = 3;
    flow.lastUnlocked = 4;
    Start("TestLevel1");
    game::StarRating::RecordBest(2, 2);
    OpenList();
    int lists = 0;
    kel::Q(World()).For<game::LevelListComp>([&](game::LevelListComp&) { ++lists; });
    ASSERT_EQ(lists, 1);
    OpenList();  // a second press while it is open opens no second list
    lists = 0;
    kel::Q(World()).For<game::LevelListComp>([&](game::LevelListComp&) { ++lists; });
    EXPECT_EQ(lists, 1);

    for (int level = 1; level <= LevelListSystem::RowCount(4); ++level)
        ASSERT_NE(RowButton(level), nullptr) << level;
    EXPECT_EQ(RowButton(LevelListSystem::RowCount(4) + 1), nullptr);
    EXPECT_EQ(RowText(2, "Label"), "Level 2");
    EXPECT_EQ(RowText(2, "Stars"), "★★☆");
    EXPECT_EQ(RowText(3, "Stars"), "☆☆☆");
    EXPECT_EQ(RowText(5, "Label"), "Locked");
    EXPECT_TRUE(RowButton(4)->interactable);
    EXPECT_FALSE(RowButton(5)->interactable);

    // The hint's hand would cover the list: it goes, and no nudge comes while the list is open.
    host->RunFrames(9 * 60);
    EXPECT_FALSE(Controller().sm->Get<game::HintSystem>().Showing());

    RowButton(5)->Click();
    RowButton(5)->onClick.Invoke();  // even past the button's own lock the level stays shut
    EXPECT_TRUE(flow.loads.empty());
    RowButton(2)->Click();
    EXPECT_EQ(flow.loads, std::vector<int>{2});
}

}  // namespace
}  // namespace game_test
