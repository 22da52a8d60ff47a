// The tutorial helpers: hand states, entities by tag, centimetres to pixels, components kept aside.
#include "tutorial/TutorialUtils.h"

#include "ecs/Tag.h"
#include "tutorial/TutorialKitFixture.h"

namespace tutorial_test {
namespace {

TEST_F(TutorialKitTest, HandStatesSwitchImageSpriteAndEffect) {
    AddHand();
    kel::TutorialUtils::ClickHand(*world);
    EXPECT_TRUE(HandShown());
    EXPECT_TRUE(EffectShown());
    EXPECT_EQ(HandSprite(), "down.png");
    // ShowHand only switches objects: the pressed sprite stays.
    kel::TutorialUtils::ShowHand(*world);
    EXPECT_TRUE(HandShown());
    EXPECT_FALSE(EffectShown());
    EXPECT_EQ(HandSprite(), "down.png");
    // HoverHand does set the sprite, so this is the call that brings the idle image back after a
    // click.
    kel::TutorialUtils::HoverHand(*world);
    EXPECT_EQ(HandSprite(), "idle.png");
    EXPECT_FALSE(EffectShown());
    kel::TutorialUtils::HideHand(*world);
    EXPECT_FALSE(HandShown());
    EXPECT_FALSE(EffectShown());
    // The hand is hidden at this point; moving it works all the same, because the position belongs
    // to the hand object and not to the switched-off finger.
    kel::TutorialUtils::MoveHand(*world, {120.0f, 340.0f});
    EXPECT_EQ(HandPos(), glm::vec2(120.0f, 340.0f));
}

// AddHand is not called, so the world has no hand component. The first three calls have to return
// quietly, while HighlightCanvas reports the missing setup with an exception.
TEST_F(TutorialKitTest, HandOperationsWithoutAHandDoNothing) {
    kel::TutorialUtils::ClickHand(*world);
    kel::TutorialUtils::MoveHand(*world, {1.0f, 2.0f});
    kel::TutorialUtils::HideHand(*world);
    EXPECT_THROW(kel::TutorialUtils::HighlightCanvas(*world), std::logic_error);
}

TEST_F(TutorialKitTest, EntityWithTagFindsOnlyThatTag) {
    kel::Entity a = world->CreateEntity();
    kel::Entity b = world->CreateEntity();
    // A third tagged entity, added before the other two get their tags, makes a lookup that takes
    // the first tag it meets fail.
    world->CreateEntity().AddComponent<kel::TagComp>({kel::Tag::Hash("kit_other")});
    a.AddComponent<kel::TagComp>({kel::Tag::Hash("kit_first")});
    b.AddComponent<kel::TagComp>({kel::Tag::Hash("kit_second")});
    EXPECT_EQ(kel::TutorialUtils::GetEntityWithTag(*world, "kit_first"), a);
    EXPECT_EQ(kel::TutorialUtils::GetEntityWithTag(*world, "kit_second"), b);
    EXPECT_TRUE(kel::TutorialUtils::GetEntityWithTag(*world, "kit_missing").IsNull());
    // The overload that takes a query has to agree with the one that takes the world, down to the
    // null entity for a tag nobody has.
    EXPECT_EQ(kel::TutorialUtils::GetEntityWithTag(world->Q(), "kit_second"), b);
    EXPECT_TRUE(kel::TutorialUtils::GetEntityWithTag(world->Q(), "kit_missing").IsNull());
}

TEST_F(TutorialKitTest, CentimetresToPixelsAtTheScreensDensity) {
    source.dpi = 400.0f;
    // 400 dots per inch divided by 2.54 gives 157.48 pixels per centimetre.
    EXPECT_NEAR(kel::TutorialUtils::CMtoScreen(1.0f), 157.48f, 1e-3f);
    source.dpi = 0.0f;  // no density reported: the fallback
    EXPECT_NEAR(kel::TutorialUtils::CMtoScreen(1.0f), 0.3937f * kel::Finger::FallbackDpi, 1e-3f);
}

// DisableComp takes the component off the entity and keeps its value under an id; EnableComp puts
// it back and frees the id. The values 7 and 1 tell the kept component from the one added in
// between.
TEST_F(TutorialKitTest, DisabledComponentComesBackOnceUnderItsId) {
    kel::Entity e = world->CreateEntity();
    e.AddComponent<kel::TagComp>({7});
    kel::TutorialUtils::DisableComp<kel::TagComp>("kit.kept", e);
    EXPECT_FALSE(e.HasComponent<kel::TagComp>());
    e.AddComponent<kel::TagComp>({1});
    // The id is still taken, and the refusal has to come before the removal, or the component
    // holding 1 would be lost.
    EXPECT_THROW(kel::TutorialUtils::DisableComp<kel::TagComp>("kit.kept", e), std::invalid_argument);
    EXPECT_TRUE(e.HasComponent<kel::TagComp>()) << "a refused id leaves the component in place";
    // Clears the entity so that the kept component returns to an empty place.
    e.RemoveComponent<kel::TagComp>();
    kel::TutorialUtils::EnableComp<kel::TagComp>("kit.kept", e);
    EXPECT_EQ(e.GetComponent<kel::TagComp>().tagHash, 7);
    // The first EnableComp used the id up, so a second one finds nothing to restore.
    EXPECT_THROW(kel::TutorialUtils::EnableComp<kel::TagComp>("kit.kept", e), std::out_of_range);
}

}  // namespace
}  // namespace tutorial_test
