/*
 * Hand helpers run over every hand in the world and combine three independent switches: image
 * shown, sprite and click effect. A world without a hand is left unchanged, and empty references
 * are skipped, so tutorials can call them each frame without checking. The remaining helpers look
 * up the highlight canvas and tagged entities and convert lengths.
 */
#include "tutorial/TutorialUtils.h"
#include "tutorial/ScreenPlacement.h"

#include "ecs/Tag.h"
#include "engine/GameObject.h"
#include "input/Finger.h"

namespace kel {
namespace {

template <class F>
void ForEachHand(World& world, F&& f) {
    world.Q().For<TutorialHandComp>([&](TutorialHandComp& hand) { f(hand); });
}

// Switches the image's own object, so MoveHand can still place a hidden hand through its rect.
void SetImageShown(const TutorialHandComp& hand, bool shown) {
    if (engine::ImageComponent* image = hand.fingerImage.Get()) image->GetGameObject().SetActive(shown);
}

void SetEffectShown(const TutorialHandComp& hand, bool shown) {
    if (engine::GameObject* effect = hand.clickEffect.Get()) effect->SetActive(shown);
}

void SetSprite(const TutorialHandComp& hand, const std::string& sprite) {
    if (engine::ImageComponent* image = hand.fingerImage.Get()) image->sprite = sprite;
}

}  // namespace

// Leaves the sprite as it was last set; ClickHand and HoverHand choose one themselves.
void TutorialUtils::ShowHand(World& world) {
    ForEachHand(world, [](TutorialHandComp& hand) {
        SetImageShown(hand, true);
        SetEffectShown(hand, false);
    });
}

void TutorialUtils::HideHand(World& world) {
    ForEachHand(world, [](TutorialHandComp& hand) {
        SetImageShown(hand, false);
        SetEffectShown(hand, false);
    });
}

void TutorialUtils::ClickHand(World& world) {
    ForEachHand(world, [](TutorialHandComp& hand) {
        SetImageShown(hand, true);
        SetSprite(hand, hand.down);
        SetEffectShown(hand, true);
    });
}

void TutorialUtils::HoverHand(World& world) {
    ForEachHand(world, [](TutorialHandComp& hand) {
        SetImageShown(hand, true);
        SetSprite(hand, hand.idle);
        SetEffectShown(hand, false);
    });
}

void TutorialUtils::MoveHand(World& world, const glm::vec2& screenPos) {
    ForEachHand(world, [&](TutorialHandComp& hand) {
        if (engine::RectTransform* rect = hand.rectTransform.Get()) PlaceRectAtScreen(*rect, screenPos);
    });
}

// The copy shares its pools with the component in the world, so pieces taken through one copy can
// be released through another.
HighlightUIComp TutorialUtils::HighlightCanvas(World& world) {
    ComponentRef<HighlightUIComp> ref = world.Q().Singleton<HighlightUIComp>();
    if (ref.IsEmpty())
        throw std::logic_error(
            "TutorialUtils::HighlightCanvas: expected a HighlightUIComp in the world, got none");
    return ref.ref1();
}

Entity TutorialUtils::GetEntityWithTag(World& world, std::string_view tag) {
    Entity found = Entity::Null;
    // Each visit overwrites the result, so with several matches the order of the query decides
    // which entity is returned.
    world.Q(Tag::Hash(tag)).For([&](Entity e) { found = e; });
    return found;
}

Entity TutorialUtils::GetEntityWithTag(Filter filter, std::string_view tag) {
    Entity found = Entity::Null;
    filter.For<TagComp>([&](Entity e, TagComp& t) {
        // Compares names instead of hashes, turning each entity's stored hash back into its tag
        // name.
        if (Tag::TagHashToTagName(t.tagHash) == tag) found = e;
    });
    return found;
}

float TutorialUtils::CMtoScreen(float cm) {
    // 0.3937 is the number of inches in a centimetre: 2.54 cm at 160 dots per inch comes to about
    // 160 pixels.
    return cm * 0.3937f * Finger::DPI();
}

}  // namespace kel
