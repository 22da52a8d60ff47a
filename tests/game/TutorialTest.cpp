// The game's tutorials through the real input path in null mode: the first level's two-tap tutorial, the
// sequential steps of the tutorial test scene with its drag-and-merge playground, and the highlight's size.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <glm/geometric.hpp>

#include "GameFixture.h"
#include "ecs/Tag.h"
#include "ecs_bridge/EntityAccessors.h"
#include "ecs_bridge/GameObjectEntity.h"
#include "engine/render/CameraComponent.h"
#include "engine/widgets/Canvas.h"
#include "game/tutorials/SequentialTutorialSystem.h"
#include "game/tutorials/SequentialTutorialTestMono.h"
#include "game/tutorials/TutorialGameComponents.h"
#include "tutorial/TutorialComponents.h"
#include "tutorial/TutorialUtils.h"

namespace game_test {
namespace {

// A shipped scene by its content path, loaded as the tests load theirs.
std::string Shipped(const std::string& contentPath) {
    return "../../../content/" + contentPath;
}

glm::vec2 ScreenOfWorld(const glm::vec3& p) {
    const glm::vec3 s = engine::CameraComponent::GetMain()->WorldToScreenPoint(p);
    return {s.x, s.y};
}

class FirstLevelTutorialTest : public GameTest {
protected:
    void SetUp() override {
        Start(Shipped("levels/Level1"));
        host->RunFrames(3);
    }
    game::TexterComp& Texts() {
        game::TexterComp* found = nullptr;
        kel::Q(World()).For<game::TexterComp>([&](game::TexterComp& t) { found = &t; });
        if (found == nullptr) throw std::logic_error("no TexterComp");
        return *found;
    }
    // Indexes of the texts on show.
    std::vector<int> Shown() {
        std::vector<int> on;
        const game::TexterComp& t = Texts();
        for (std::size_t i = 0; i < t.texters.size(); ++i)
            if (t.texters[i].Get() != nullptr && t.texters[i]->ActiveSelf())
                on.push_back(static_cast<int>(i));
        return on;
    }
    bool HandShown() {
        bool shown = false;
        kel::Q(World()).For<kel::TutorialHandComp>([&](kel::TutorialHandComp& h) {
            shown = h.fingerImage.Get() != nullptr && h.fingerImage->GetGameObject().ActiveInHierarchy();
        });
        return shown;
    }
    glm::vec2 HandScreen() {
        glm::vec2 at(0.0f);
        kel::Q(World()).For<kel::TutorialHandComp>(
            [&](kel::TutorialHandComp& h) { at = glm::vec2(h.rectTransform->GetPosition()); });
        return at;
    }
    // Centre of the live window piece on the screen, after the frame's layout.
    std::optional<glm::vec2> WindowScreen() {
        const kel::HighlightUIComp canvas = kel::TutorialUtils::HighlightCanvas(World());
        engine::Transform* container = canvas.maskContainer.Get();
        for (std::size_t i = 0; container != nullptr && i < container->GetChildCount(); ++i) {
            engine::GameObject& piece = container->GetChild(i).GetGameObject();
            if (!piece.ActiveSelf()) continue;
            const engine::UIRect r = dynamic_cast<engine::RectTransform&>(piece.GetTransform()).ScreenRect();
            return glm::vec2(r.x + r.width / 2, r.y + r.height / 2);
        }
        return std::nullopt;
    }
    bool TintShown() {
        return kel::TutorialUtils::HighlightCanvas(World()).tint->GetGameObject().ActiveSelf();
    }
    bool Reserved(const std::string& dog) { return Dog(dog).HasComponent<game::DogTapComp>(); }
    bool Moving(const std::string& dog) {
        const kel::Entity e = Dog(dog);
        return e.HasComponent<game::DogMoveComp>() || e.HasComponent<game::StartMoveComp>();
    }
    void ExpectPointingAtTutorialDog() {
        const glm::vec2 dog = ScreenOfWorld(DogObject("Dog (2)").GetTransform().GetPosition());
        EXPECT_TRUE(HandShown());
        EXPECT_TRUE(TintShown());
        EXPECT_LT(glm::distance(HandScreen(), dog), 1.0f);
        const std::optional<glm::vec2> window = WindowScreen();
        ASSERT_TRUE(window.has_value());
        EXPECT_LT(glm::distance(*window, dog), 1.5f);
    }
};

TEST_F(FirstLevelTutorialTest, TwoTapsOnTheTutorialDogThenEveryDogPlays) {
    EXPECT_EQ(Shown(), std::vector<int>{0});
    for (const char* dog : {"Dog (1)", "Dog (2)", "Dog (3)"}) EXPECT_TRUE(Reserved(dog)) << dog;
    ExpectPointingAtTutorialDog();

    // Touches off the dog do nothing, nor does a tap on a reserved dog.
    host->Tap(ScreenOfWorld({1.0f, 0.0f, -1.5f}));
    TapDog("Dog (1)");
    host->RunFrames(5);
    for (const char* dog : {"Dog (1)", "Dog (2)", "Dog (3)"}) EXPECT_FALSE(Moving(dog)) << dog;
    EXPECT_EQ(Shown(), std::vector<int>{0});

    // Sliding onto the dog with the finger held counts as the tap; the dog ahead makes it bump.
    const glm::vec2 off = ScreenOfWorld({1.0f, 0.0f, -1.5f});
    input.PressAt(off);
    host->RunFrame();
    EXPECT_FALSE(Moving("Dog (2)"));
    input.MoveTo(ScreenPointOf("Dog (2)"));
    ASSERT_TRUE(host->RunUntil([&] { return Moving("Dog (2)"); }, 3));
    input.ReleaseAt(ScreenPointOf("Dog (2)"));
    EXPECT_FALSE(Reserved("Dog (2)"));
    EXPECT_TRUE(Reserved("Dog (1)"));
    EXPECT_FALSE(HandShown());
    ASSERT_TRUE(host->RunUntil([&] { return Dog("Dog (2)").HasComponent<game::JumpBackComp>(); }, 120));
    ASSERT_TRUE(RunUntilResting("Dog (2)"));
    EXPECT_TRUE(Dog("Dog (2)").IsAlive());

    // Half a second of the second text, then the hand is back on the same dog for the second tap.
    ASSERT_TRUE(host->RunUntil([&] { return Shown() == std::vector<int>{2}; }, 90));
    host->RunFrame();
    ExpectPointingAtTutorialDog();
    EXPECT_TRUE(Reserved("Dog (1)"));
    EXPECT_TRUE(Reserved("Dog (3)"));

    TapDog("Dog (2)");
    std::int32_t sign = 0;
    host->RunUntil(
        [&] {
            const kel::Entity e = Dog("Dog (2)");
            if (e.HasComponent<game::DogMoveComp>()) sign = e.GetComponent<game::DogMoveComp>().free;
            return sign != 0;
        },
        5);
    EXPECT_EQ(sign, -1) << "the second tap sends the dog backwards";
    ASSERT_TRUE(RunUntilResting("Dog (2)"));
    EXPECT_LT(glm::distance(DogObject("Dog (2)").GetTransform().GetPosition(),
                            Dog("Dog (2)").GetComponent<game::MoveComp>().StartPos),
              1e-3f);
    for (const char* dog : {"Dog (1)", "Dog (2)", "Dog (3)"}) EXPECT_FALSE(Reserved(dog)) << dog;
    EXPECT_FALSE(HandShown());
    EXPECT_FALSE(TintShown());
    ASSERT_TRUE(host->RunUntil([&] { return Shown() == std::vector<int>{4}; }, 90));

    // The released dogs play as usual; the last text stays until the level completes.
    for (const char* dog : {"Dog (1)", "Dog (3)", "Dog (2)"}) {
        TapDog(dog);
        ASSERT_TRUE(host->RunUntil([&] { return !Dog(dog).IsAlive(); }, 300)) << dog;
        if (State().state == game::GameState::Game) {
            EXPECT_EQ(Shown(), std::vector<int>{4});
        }
    }
    host->RunFrame();
    EXPECT_EQ(State().state, game::GameState::LevelComplete);
    EXPECT_TRUE(Shown().empty());
}

// A texter list shorter than the tutorial needs loses the missing texts, not the level.
TEST_F(FirstLevelTutorialTest, ShortTextListSkipsTheMissingTexts) {
    game::TexterComp& t = Texts();
    t.texters.resize(1);
    TapDog("Dog (2)");
    ASSERT_TRUE(RunUntilResting("Dog (2)"));
    ASSERT_TRUE(host->RunUntil([&] { return HandShown(); }, 90));
    TapDog("Dog (2)");
    ASSERT_TRUE(RunUntilResting("Dog (2)"));
    host->RunFrames(60);
    EXPECT_EQ(Texts().curTutorial, 4);
    EXPECT_FALSE(Reserved("Dog (1)"));
}

// The same board and tutorial objects under another scene name: no tutorial starts, the dogs stay reserved.
TEST_F(GameTest, NoTapTutorialOutsideTheSceneLevel1) {
    std::ifstream in(SourceDir() + "/content/levels/Level1.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string from = "\"name\": \"Level1\"";
    ASSERT_NE(text.find(from), std::string::npos);
    text.replace(text.find(from), from.size(), "\"name\": \"Level1Copy\"");
    const std::filesystem::path copy = dataDir / "Level1Copy.json";
    std::ofstream(copy) << text;
    // Start takes a name under tests/data/game.
    Start(std::filesystem::relative(dataDir / "Level1Copy", SourceDir() + "/tests/data/game").string());
    host->RunFrames(10);
    int shown = 0;
    kel::Q(World()).For<game::TexterComp>([&](game::TexterComp& t) {
        EXPECT_EQ(t.curTutorial, -1);
        for (const auto& text : t.texters) shown += text.Get() != nullptr && text->ActiveSelf();
    });
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(kel::TutorialUtils::HighlightCanvas(World()).tint->GetGameObject().ActiveSelf());
    TapDog("Dog (2)");
    host->RunFrames(5);
    EXPECT_FALSE(Dog("Dog (2)").HasComponent<game::DogMoveComp>());
    EXPECT_TRUE(Dog("Dog (2)").HasComponent<game::DogTapComp>());
}

class SequentialTutorialSceneTest : public GameTest {
protected:
    void SetUp() override {
        Start(Shipped("scenes/SequentialTutorialTest"));
        host->RunFrames(2);
        mono = engine::GameObject::Find("Driver")->GetComponent<game::SequentialTutorialTestMono>();
        ASSERT_NE(mono, nullptr);
    }
    kel::World& W() { return *mono->world; }
    game::SequentialTutorialSystem& Sequence() {
        return mono->systemManager->Get<game::SequentialTutorialSystem>();
    }
    kel::Entity Piece(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        return go != nullptr ? go->GetComponent<kel::GameObjectEntity>()->entity : kel::Entity::Null;
    }
    glm::vec2 ScreenOf(const std::string& name) {
        return ScreenOfWorld(engine::GameObject::Find(name)->GetTransform().GetPosition());
    }
    int StepIndex() {
        int index = -1;
        kel::Q(W()).For<game::SequentialTutorialComp>(
            [&](game::SequentialTutorialComp& s) { index = s.currentTutorialIndex; });
        return index;
    }
    int SelectedCount() {
        int n = 0;
        kel::Q(W()).For<game::SelectedComp>([&](game::SelectedComp&) { ++n; });
        return n;
    }
    int Level(const std::string& name) {
        return Piece(name).GetComponent<game::TutorialPlayableComp>().level;
    }
    void Drag(glm::vec2 from, glm::vec2 to) {
        input.PressAt(from);
        host->RunFrame();
        input.MoveTo(to);
        host->RunFrame();
        input.ReleaseAt(to);
        host->RunFrame();
        host->RunFrame();
    }
    game::SequentialTutorialTestMono* mono = nullptr;
};

TEST_F(SequentialTutorialSceneTest, StepsRunInOrderAndThePlaygroundMergesEqualPieces) {
    ASSERT_EQ(StepIndex(), 0);
    // The forced tap: a press on another piece never reaches the playground.
    input.PressAt(ScreenOf("DragFrom"));
    host->RunFrame();
    EXPECT_EQ(SelectedCount(), 0);
    input.ReleaseAt(ScreenOf("DragFrom"));
    host->RunFrames(2);
    EXPECT_EQ(StepIndex(), 0);
    host->Tap(ScreenOf("TapTarget"));
    ASSERT_TRUE(host->RunUntil([&] { return StepIndex() == 1; }, 5));

    // While a step asks for it, no finger input reaches the game at all.
    Sequence().context->disableInput = true;
    input.PressAt(ScreenOf("DragFrom"));
    host->RunFrame();
    EXPECT_EQ(SelectedCount(), 0);
    input.ReleaseAt(ScreenOf("DragFrom"));
    host->RunFrame();
    Sequence().context->disableInput = false;

    // Dropped beside a level-1 piece, a level-2 piece stays as it is and is let go.
    const glm::vec3 small = engine::GameObject::Find("Small")->GetTransform().GetPosition();
    Drag(ScreenOf("DragFrom"), ScreenOfWorld(small + glm::vec3(0.45f, 0.0f, 0.0f)));
    EXPECT_TRUE(Piece("DragFrom").IsAlive());
    EXPECT_EQ(Level("Small"), 1);
    EXPECT_EQ(Level("DragFrom"), 2);
    EXPECT_EQ(SelectedCount(), 0);
    EXPECT_EQ(StepIndex(), 1);

    // Onto the other level-2 piece: the two make one level-3 piece, and the sequence is over.
    const kel::Entity from = Piece("DragFrom");
    Drag(ScreenOf("DragFrom"), ScreenOf("DragTo"));
    EXPECT_FALSE(from.IsAlive());
    EXPECT_EQ(Level("DragTo"), 3);
    ASSERT_TRUE(host->RunUntil([&] { return StepIndex() == -1; }, 5))
        << "the sequence's entity goes at the end";
}

TEST_F(GameTest, HighlightWindowFitsTheProjectedBoxInCanvasUnits) {
    Start("TutorialHighlight");
    host->RunFrame();
    kel::Highlight h;
    h.canvas = engine::Ref<engine::CanvasComponent>(
        engine::GameObject::Find("Canvas")->GetComponent<engine::CanvasComponent>());
    ASSERT_FLOAT_EQ(h.ScaleFactor(), 2.0f);
    // 100 px per unit: a box 1 wide and 0.4 high is 100 x 40 pixels on the screen.
    const kel::HighlightPosSize ps = h.WorldToScreenPosSize({0.0f, 0.0f, 5.0f}, {1.0f, 0.4f, 0.2f}, false);
    EXPECT_NEAR(ps.posScreen.x, 270.0f, 0.01f);
    EXPECT_NEAR(ps.posScreen.y, 480.0f, 0.01f);
    EXPECT_NEAR(ps.sizeDelta.x, 50.0f, 0.01f);
    EXPECT_NEAR(ps.sizeDelta.y, 20.0f, 0.01f);
    const kel::HighlightPosSize square = h.WorldToScreenPosSize({0.0f, 0.0f, 5.0f}, {1.0f, 0.4f, 0.2f}, true);
    EXPECT_NEAR(square.sizeDelta.x, 50.0f, 0.01f);
    EXPECT_NEAR(square.sizeDelta.y, 50.0f, 0.01f);
}

}  // namespace
}  // namespace game_test
