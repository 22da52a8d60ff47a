/*
 * Checks how a click on a widget turns into data: the button's entity and its extra receivers
 * carry a ClickedComp until the late update takes it off. Tests build game objects, bind them to
 * entities, click, and look at the components. Toggles, pooled reuse and clicks without a live
 * entity or world are covered too, as is ButtonMono, which raises a flag on itself and marks no
 * entity.
 */
#include "UIFixture.h"
#include "ecs_bridge/EntityAccessors.h"
#include "ui/ButtonMono.h"

using namespace ui_test;
using kel::ClickedComp;
using kel::Entity;

namespace {

class Buttons : public UITest {};

TEST_F(Buttons, AClickReachesTheButtonAndItsReceiversForTheRestOfTheFrame) {
    engine::GameObject& button = Button("button");
    engine::GameObject& r1 = Marked("r1");
    engine::GameObject& r2 = Marked("r2");
    engine::GameObject& bystander = Marked("bystander");
    // The receivers are listed before binding; bystander is left out of the list and must stay
    // unmarked.
    button.GetComponent<kel::ButtonSerialized>()->additionalEventReceivers = {
        *r1.GetComponent<kel::GameObjectEntity>(), *r2.GetComponent<kel::GameObjectEntity>()};
    Bind();

    Click(button);
    for (const engine::GameObject* go : {&button, &r1, &r2}) {
        ASSERT_TRUE(EntityOf(*go).HasComponent<ClickedComp>()) << go->GetName();
        // Receivers also name the clicked button and not themselves, so a receiver can tell where
        // the click came from.
        EXPECT_EQ(EntityOf(*go).GetComponent<ClickedComp>().buttonEntity, EntityOf(button));
    }
    EXPECT_FALSE(EntityOf(bystander).HasComponent<ClickedComp>());
    std::vector<Entity> seen;
    world->Q().For<ClickedComp>([&](Entity e, ClickedComp&) { seen.push_back(e); });
    EXPECT_EQ(seen.size(), 3u);

    UI().LateUpdate();
    int left = 0;
    world->Q().Include<ClickedComp>().For([&](Entity) { ++left; });
    EXPECT_EQ(left, 0);
}

TEST_F(Buttons, ClicksOnMutedOrDeadButtonsAndAfterTheWorldIsGoneDoNothing) {
    engine::GameObject& muted = Button("muted");
    engine::GameObject& dead = Button("dead");
    engine::GameObject& orphan = Button("orphan");
    Bind();
    // The entity stays alive, but without its ButtonComp a click on its widget no longer marks it.
    EntityOf(muted).RemoveComponent<kel::ButtonComp>();
    Click(muted);
    EXPECT_FALSE(EntityOf(muted).HasComponent<ClickedComp>());

    kel::GameObjectEntityCreation::UnBindGameObject(EntityOf(dead));  // object and its button stay
    Click(dead);
    // Counts across the whole world, because the unbound entity cannot be asked directly any more.
    int clickedEntities = 0;
    world->Q().Include<ClickedComp>().For([&](Entity) { ++clickedEntities; });
    EXPECT_EQ(clickedEntities, 0);

    // The systems work on the world, so they go first.
    systems.reset();
    world.reset();
    Click(orphan);  // the level's world is gone: nothing to reach, nothing touched
}

TEST_F(Buttons, NonInteractableButtonsDoNotClick) {
    engine::GameObject& button = Button("button");
    Bind();
    // Switched after binding, so the flag has to count at the moment of the click.
    button.GetComponent<engine::ButtonComponent>()->interactable = false;
    Click(button);
    EXPECT_FALSE(EntityOf(button).HasComponent<ClickedComp>());
}

TEST_F(Buttons, APooledButtonRehooksOnReuseInsteadOfPilingUpCallbacks) {
    engine::GameObject& templ =
        engine::Lifecycle::Instance().CreateObject(engine::Lifecycle::Instance().Assets(), "pooled", nullptr);
    auto& widget = templ.AddComponent<engine::ButtonComponent>();
    templ.AddComponent<kel::ButtonSerialized>().component.buttons = {
        engine::Ref<engine::ButtonComponent>(widget)};
    templ.AddComponent<kel::GameObjectEntity>();

    Entity first = kel::GameObjectEntityCreation::InstantiatePooled(*world, templ);
    engine::GameObject* go = kel::GetGameObject(first);
    first.Destroy();
    Entity second = kel::GameObjectEntityCreation::InstantiatePooled(*world, templ);
    // Getting the same object back makes this a real reuse; on a fresh clone, callbacks left from
    // the first use could not show up.
    ASSERT_EQ(kel::GetGameObject(second), go);
    // The clone's ButtonComp names the clone's own widget.
    ASSERT_EQ(second.GetComponent<kel::ButtonComp>().buttons[0].Get(),
              go->GetComponent<engine::ButtonComponent>());
    int clicked = 0;
    go->GetComponent<engine::ButtonComponent>()->onClick.AddListener([&] { ++clicked; });
    Click(*go);
    EXPECT_EQ(clicked, 1);
    // A hook left over from the first use would still name the destroyed entity.
    EXPECT_EQ(second.GetComponent<ClickedComp>().buttonEntity, second);
    EXPECT_FALSE(first.IsAlive());
}

TEST_F(Buttons, EditorValidationNamesAMissingButton) {
    kel::ButtonSerialized& edited = engine::GameObject::Create("x").AddComponent<kel::ButtonSerialized>();
    EXPECT_EQ(edited.CH_Validate(), "No button assigned");
    // One entry is enough to pass, even while its reference is unset.
    edited.component.buttons.emplace_back();
    EXPECT_EQ(edited.CH_Validate(), "");
}

TEST_F(Buttons, TogglesFlipAndMarkTheChange) {
    engine::GameObject& go = Marked("toggle");
    auto& widget = go.AddComponent<engine::ButtonComponent>();
    auto& edited = go.AddComponent<kel::ToggleButtonSerialized>();
    edited.component.buttons = {engine::Ref<engine::ButtonComponent>(widget)};
    Bind();
    Entity e = EntityOf(go);
    widget.Click();
    EXPECT_TRUE(e.GetComponent<kel::ToggleButtonComp>().isOn);
    EXPECT_TRUE(e.HasComponent<kel::ToggleChangedComp>());
    // Takes off the mark of the change only; the toggle itself stays on, so the next click turns
    // it off.
    UI().LateUpdate();
    EXPECT_FALSE(e.HasComponent<kel::ToggleChangedComp>());
    widget.Click();
    EXPECT_FALSE(e.GetComponent<kel::ToggleButtonComp>().isOn);

    e.RemoveComponent<kel::ToggleButtonComp>();
    // Clears the mark left by the second click, so that a mark found below could only come from
    // the third.
    UI().LateUpdate();
    widget.Click();
    EXPECT_FALSE(e.HasComponent<kel::ToggleChangedComp>());
}

TEST_F(Buttons, ButtonMonoRaisesItsFlagUntilTheEndOfTheFrame) {
    engine::GameObject& go = engine::GameObject::Create("screen");
    // Kept inactive while it is put together: waking hooks the buttons listed at that moment, so
    // the list must be filled first.
    go.SetActive(false);
    auto& widget = go.AddComponent<engine::ButtonComponent>();
    auto& mono = go.AddComponent<kel::ButtonMono>();
    mono.buttons = {engine::Ref<engine::ButtonComponent>(widget)};
    go.SetActive(true);  // wakes: hooks the buttons

    widget.Click();
    EXPECT_TRUE(mono.clicked);
    engine.RunFrame();
    EXPECT_FALSE(mono.clicked);

    widget.Click();
    // Switching the input off also drops a click raised earlier in the same frame.
    mono.SetInputActive(false);
    EXPECT_FALSE(mono.clicked);
    widget.Click();
    EXPECT_FALSE(mono.clicked);
    mono.SetInputActive(true);
    widget.Click();
    EXPECT_TRUE(mono.clicked);
}

TEST_F(Buttons, ButtonMonoInputSwitchTurnsTheButtonComponentsOffAndOnWithoutGreyingThem) {
    engine::GameObject& go = engine::GameObject::Create("screen");
    go.SetActive(false);
    auto& first = go.AddComponent<engine::ButtonComponent>();
    engine::GameObject& child = engine::GameObject::Create("second");
    // The second button sits on a child object, so the switch has to follow the list and not just
    // the components beside it.
    child.GetTransform().SetParent(&go.GetTransform(), false);
    auto& second = child.AddComponent<engine::ButtonComponent>();
    auto& mono = go.AddComponent<kel::ButtonMono>();
    mono.buttons = {engine::Ref<engine::ButtonComponent>(first),
                    engine::Ref<engine::ButtonComponent>(second)};
    go.SetActive(true);

    mono.SetInputActive(false);
    for (const engine::ButtonComponent* button : {&first, &second}) {
        EXPECT_FALSE(button->IsEnabled());
        EXPECT_TRUE(button->interactable);  // switched off, not shown as disabled
    }
    // Even a direct click on a switched-off button must not raise the flag.
    second.Click();
    EXPECT_FALSE(mono.clicked);

    mono.SetInputActive(true);
    for (const engine::ButtonComponent* button : {&first, &second}) EXPECT_TRUE(button->IsEnabled());
    second.Click();
    EXPECT_TRUE(mono.clicked);
}

}  // namespace
