/*
 * Drives the UI system by hand, without engine frames, and checks how clicks and state changes
 * spread from one component to another. Objects are set up with their serialized components and
 * bound to entities; then a click or a change marker is put in, Update reacts to it, and
 * LateUpdate closes the frame. State 0 stands for selected or active and 1 for inactive, while
 * higher numbers are custom states. Systems act on the change marker and not on the state value,
 * so a test that writes a state directly has to add the marker as well.
 */
#include "UIFixture.h"
#include "ecs_bridge/EntityAccessors.h"
#include "engine/Log.h"

using namespace ui_test;
using kel::Entity;

namespace {

class StateSystems : public UITest {
protected:
    std::vector<engine::GameObject*> group;
    engine::GameObject* groupObject = nullptr;

    // The group names its buttons through their entity markers, so the buttons are created first
    // and Bind comes last, when all the objects it has to connect exist. Buttons are appended to
    // the list, so a test calls this once.
    void MakeGroup(bool disableDeselection) {
        for (const char* name : {"b0", "b1", "b2"}) group.push_back(&Button(name, 1));
        groupObject = &Marked("group");
        auto& edited = groupObject->AddComponent<kel::SelectionGroupSerialized>();
        edited.component.disableDeselection = disableDeselection;
        for (engine::GameObject* b : group)
            edited.buttons.emplace_back(*b->GetComponent<kel::GameObjectEntity>());
        Bind();
    }
    // The numbers are in group order, b0 to b2, which is how the expected lists below are to be
    // read.
    std::vector<int> States() const {
        std::vector<int> s;
        for (engine::GameObject* b : group) s.push_back(State(*b));
        return s;
    }
    std::vector<bool> Changed() const {
        std::vector<bool> c;
        for (engine::GameObject* b : group) c.push_back(EntityOf(*b).HasComponent<kel::UIStateChangedComp>());
        return c;
    }
    // One frame of the kit: clicks, Update, LateUpdate.
    void Frame(std::initializer_list<int> clicks) {
        // Stops after Update so that a test can still read the change markers. The test calls
        // LateUpdate itself before it starts another frame.
        for (int i : clicks) Click(*group[std::size_t(i)]);
        UI().Update();
    }
};

TEST_F(StateSystems, ASelectionGroupSelectsTheClickedButtonAndClearsItOnASecondClick) {
    MakeGroup(false);
    // Binding must turn each marker reference into the entity at the same index.
    EXPECT_EQ(EntityOf(*groupObject).GetComponent<kel::SelectionGroupComp>().buttons[1], EntityOf(*group[1]));
    Frame({1});
    EXPECT_EQ(States(), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(Changed(), (std::vector<bool>{false, true, false}));  // only buttons whose state moved
    UI().LateUpdate();
    Frame({1});
    // b1 goes from 0 back to 1, which leaves the group with nothing selected.
    EXPECT_EQ(States(), (std::vector<int>{1, 1, 1}));
    UI().LateUpdate();
    // A frame without clicks must neither repeat the last click nor leave markers behind.
    Frame({});
    EXPECT_EQ(States(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(Changed(), (std::vector<bool>{false, false, false}));
}

TEST_F(StateSystems, WithDeselectionDisabledTheSelectedButtonStays) {
    MakeGroup(true);
    Frame({0});
    UI().LateUpdate();
    Frame({0});
    // The second click on b0 is ignored, but a click on another button still moves the selection
    // there.
    EXPECT_EQ(States(), (std::vector<int>{0, 1, 1}));
    UI().LateUpdate();
    Frame({2});
    EXPECT_EQ(States(), (std::vector<int>{1, 1, 0}));
}

TEST_F(StateSystems, OnlyTheFirstClickedButtonInGroupOrderCounts) {
    MakeGroup(false);
    // b2 is clicked before b1, yet b1 wins because it comes first in the group.
    Frame({2, 1});
    EXPECT_EQ(States(), (std::vector<int>{1, 0, 1}));
}

TEST_F(StateSystems, GroupInitSetsEveryButtonInactiveAndMarksIt) {
    MakeGroup(false);
    // One button is set to selected without a marker, so the reset has something to undo. Init
    // marks all three, including the two that were already at 1, whereas a click marks just the
    // buttons whose state moved.
    EntityOf(*group[0]).GetComponent<kel::UIStateComp>().state = 0;
    EntityOf(*groupObject).GetComponent<kel::SelectionGroupComp>().Init();
    EXPECT_EQ(States(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(Changed(), (std::vector<bool>{true, true, true}));
}

TEST_F(StateSystems, ASpawnerButtonClonesItsTemplateOnceAndBindsItInTheSameFrame) {
    engine::GameObject& templ =
        engine::Lifecycle::Instance().CreateObject(engine::Lifecycle::Instance().Assets(), "popup", nullptr);
    templ.AddComponent<kel::GameObjectEntity>();
    templ.AddComponent<kel::UIStateSerialized>().component.state = 7;
    engine::GameObject& spawner = Button("spawner");
    spawner.AddComponent<kel::SpawnerButtonSerialized>().component.prefab = templ;
    Bind();

    auto count = [&] {
        int n = 0;
        // The comparison adds 1 for each entity whose state is 7.
        world->Q().For<kel::UIStateComp>([&](kel::UIStateComp& s) { n += s.state == 7; });
        return n;
    };
    Click(spawner);
    UI().Update();
    EXPECT_EQ(count(), 1);
    UI().LateUpdate();
    UI().Update();  // no click this frame
    EXPECT_EQ(count(), 1);
}

TEST_F(StateSystems, ImagesShowTheSpriteAndColourOfTheirState) {
    struct Case {
        std::vector<glm::vec4> colors;
        int state;
        std::string sprite;
        glm::vec4 color;
    };
    const glm::vec4 white(1), grey(0.5f, 0.5f, 0.5f, 1), start(0.1f, 0.2f, 0.3f, 1);
    // The state is the index into both lists. State 1 with two colours gives sprite "B" and grey.
    // An empty colour list means sprites alone are swapped. With one colour and state 1 the sprite
    // exists but the colour does not, and then neither is applied.
    const Case cases[] = {
        {{}, 1, "B", start},          {{white, grey}, 1, "B", grey}, {{white, grey}, 0, "A", white},
        {{}, 2, "start", start},  // no entry for the state: reported, image left alone
        {{white}, 1, "start", start},
    };
    for (const Case& c : cases) {
        engine::GameObject& go = Marked("image");
        auto& image = go.AddComponent<engine::ImageComponent>();
        image.sprite = "start";
        image.color = start;
        go.AddComponent<kel::ImageSerialized>().component.image = image;
        auto& swapper = go.AddComponent<kel::ImageSpriteSwapperSerialized>();
        swapper.component.sprites = {"A", "B"};
        swapper.component.colors = c.colors;
        go.AddComponent<kel::UIStateSerialized>().component.state = c.state;
        Bind();
        // The marker is added by hand, since the state was set before binding and no system has
        // reported a change.
        EntityOf(go).AddComponent(kel::UIStateChangedComp{});
        UI().HandleUIStateChanges();
        EXPECT_EQ(image.sprite, c.sprite) << "state " << c.state;
        EXPECT_EQ(image.color, c.color) << "state " << c.state;
        // The entity goes away before the next case, so each pass has just its own image to
        // handle.
        EntityOf(go).Destroy();
    }
}

TEST_F(StateSystems, ActiveTogglesShowOneObjectPerStateAndNoneForCustomStates) {
    engine::GameObject& on = engine::GameObject::Create("on");
    engine::GameObject& off = engine::GameObject::Create("off");
    engine::GameObject& go = Marked("toggle");
    auto& edited = go.AddComponent<kel::GameObjectActiveToggleSerialized>();
    edited.component.active = on;
    edited.component.inactive = off;
    go.AddComponent<kel::UIStateSerialized>();
    Bind();
    Entity e = EntityOf(go);
    struct Case {
        int state;
        bool onShown, offShown;
    };
    // State 0 shows the first object, 1 the second, and the custom state 2 hides both.
    for (const Case c : {Case{1, false, true}, Case{0, true, false}, Case{2, false, false}}) {
        e.GetComponent<kel::UIStateComp>().state = c.state;
        e.AddComponent(kel::UIStateChangedComp{});
        UI().Update();
        EXPECT_EQ(on.ActiveSelf(), c.onShown) << c.state;
        EXPECT_EQ(off.ActiveSelf(), c.offShown) << c.state;
        UI().LateUpdate();
    }
    // Without the change marker nothing is applied.
    e.GetComponent<kel::UIStateComp>().state = 0;
    UI().Update();
    // The last case left both objects hidden, so this one would be shown if the bare state value
    // were enough.
    EXPECT_FALSE(on.ActiveSelf());
}

}  // namespace
