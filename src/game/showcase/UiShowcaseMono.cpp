/*
 * Runs a demo screen in a world of its own. Start builds the world and its systems, sets the bar's
 * points and hands the endless list two delegates that make and destroy rows. Update first turns
 * clicks into calls to Earn or a new bar target, then runs the UI, counter, tween and coroutine
 * systems, so these come after the frame's changes. Earn prepares the coin spawner before it
 * credits the wallet. The started_ flag keeps the frame methods away from the systems until Start
 * has finished and again after OnDestroy.
 */
#include "game/showcase/UiShowcaseMono.h"

#include <algorithm>
#include <limits>
#include <string>

#include "ecs/Tag.h"
#include "ecs_bridge/EntityAccessors.h"
#include "ecs_bridge/GameObjectEntityCreation.h"
#include "engine/Log.h"
#include "engine/widgets/WidgetComponents.h"
#include "misc/CoroutineSystem.h"
#include "misc/DestroySystem.h"
#include "tween/TweenSystem.h"
#include "ui/BarComps.h"
#include "ui/CurrencyUISystem.h"
#include "ui/PopupComps.h"
#include "ui/UISystem.h"

namespace game {

namespace {

constexpr const char* kDailyRewardTag = "daily_reward";
constexpr int kDailyReward = 500;

// An empty marker gives a default entity, which the callers rule out with IsAlive.
kel::Entity EntityOf(const engine::Ref<kel::GameObjectEntity>& marker) {
    return marker ? marker->entity : kel::Entity{};
}

// Null when the transform is not a RectTransform; Earn then leaves the spawner's position as it
// was.
engine::RectTransform* RectOf(engine::Component& c) {
    return dynamic_cast<engine::RectTransform*>(&c.GetGameObject().GetTransform());
}

// A row of the level list: its label and badge show the level's number.
void FillRow(engine::GameObject& row, int level) {
    const std::string number = std::to_string(level);
    if (engine::Transform* t = row.GetTransform().Find("Badge/Number"))
        if (auto* text = t->GetGameObject().GetComponent<engine::TextComponent>()) text->text = number;
    if (engine::Transform* t = row.GetTransform().Find("Label"))
        if (auto* text = t->GetGameObject().GetComponent<engine::TextComponent>())
            text->text = "Level " + number;
    // The rating follows from the number alone: level 1 gets two stars, 2 gets one, 3 gets three.
    // Multiples of 4 are tested first and stay blank, so 12 is blank although it also divides by
    // 3.
    if (engine::Transform* t = row.GetTransform().Find("Stars"))
        if (auto* text = t->GetGameObject().GetComponent<engine::TextComponent>())
            text->text = level % 4 == 0 ? ""
                                        : std::string(level % 3 == 0   ? "★★★"
                                                      : level % 3 == 1 ? "★★☆"
                                                                       : "★☆☆");
}

}  // namespace

void UiShowcaseMono::Start() {
    world = std::make_unique<kel::World>(64);
    sm = std::make_unique<kel::SystemManager>(*world);
    kel::GameObjectEntityCreation::BindNewGameObjectsToEntities(*world);

    const kel::Entity b = EntityOf(bar);
    if (b.IsAlive() && b.HasComponent<kel::BarPointsComp>())
        b.GetComponent<kel::BarPointsComp>().Init(barPoints);

    if (kel::InfiniteScrollViewMono* list = levelList.Get()) {
        kel::InfiniteScrollViewSettings settings;
        settings.firstItemIdx = 1;
        settings.numberOfItems = numberOfLevels;
        settings.numberOfLiveItems = liveRows;
        settings.direction = kel::InfiniteScrollViewSettings::Direction::TopToBottom;
        // Copied into the delegate, so the list can go on making rows without reaching back into
        // this component.
        engine::Ref<engine::GameObject> rowTemplate = levelRow;
        settings.createNewItemDelegate = [rowTemplate](int idx) -> engine::GameObject* {
            const engine::GameObject* t = rowTemplate.Get();
            if (t == nullptr) return nullptr;
            engine::GameObject& row = engine::Instantiate(*t);
            row.SetName("Level " + std::to_string(idx));
            FillRow(row, idx);
            return &row;
        };
        settings.destroyItemDelegate = [](engine::GameObject& go, int) { engine::Destroy(go); };
        list->Setup(std::move(settings));
    } else {
        engine::Log::Error("[UiShowcaseMono] {}: field levelList: expected an InfiniteScrollViewMono",
                           GetGameObject().GetName());
    }
    started_ = true;
}

// Without a live wallet the earning is dropped. Without a live spawner the wallet is still
// credited and only the coin setup is skipped.
void UiShowcaseMono::Earn(const kel::CurrencyAmount& amount, engine::RectTransform* source) {
    const kel::Entity data = EntityOf(wallet);
    if (!data.IsAlive() || !data.HasComponent<kel::CurrencyDataComp>()) return;
    const kel::Entity s = EntityOf(spawner);
    if (s.IsAlive() && s.HasComponent<kel::CurrencySpawnerComp>()) {
        kel::CurrencySpawnerComp& comp = s.GetComponent<kel::CurrencySpawnerComp>();
        if (source) comp.spawnPos = engine::Ref<engine::RectTransform>(source);
        // A coin's worth follows the amount, so a chest is as many coins as a handful.
        const kel::CurrencyAmount worth = amount / std::max(1, coinsPerEarning);
        // With 12 coins per earning, 120 gives coins worth 10, 250 gives 20 and 2500000000 gives
        // 208333333. A smaller worth is raised to minCoinValue, and one too large for an int is
        // capped before convert_to is reached.
        comp.currencyPerCurrencyParticle = worth > std::numeric_limits<int>::max()
                                               ? std::numeric_limits<int>::max()
                                               : std::max(minCoinValue, worth.convert_to<int>());
    }
    data.GetComponent<kel::CurrencyDataComp>().Update(amount);
}

void UiShowcaseMono::HandleButtons() {
    if (Clicked(playButton)) {
        const kel::Entity b = EntityOf(bar);
        if (b.IsAlive() && b.HasComponent<kel::BarComp>()) {
            kel::BarComp& comp = b.GetComponent<kel::BarComp>();
            // A bar at 0.9 with a step of 0.2 stops at 1.0, and the next click takes it back to 0.
            comp.targetFillAmount =
                comp.targetFillAmount >= 1.0f ? 0.0f : std::min(1.0f, comp.targetFillAmount + barStep);
        }
    }
    if (Clicked(collectButton)) Earn(collectAmount, RectOf(*collectButton));
    if (Clicked(smallOfferButton)) Earn(smallOfferAmount, RectOf(*smallOfferButton));
    if (Clicked(bigOfferButton)) Earn(kel::CurrencyAmount(bigOfferAmount), RectOf(*bigOfferButton));
    // The daily reward pays out as its popup closes.
    world->Q(kel::Tag::Hash(kDailyRewardTag)).For<kel::PopupComp>([this](kel::Entity, kel::PopupComp& popup) {
        if (kel::ButtonMono* claim = popup.closeButton.Get(); claim && claim->clicked)
            Earn(kDailyReward, RectOf(*claim));
    });
}

void UiShowcaseMono::Update() {
    if (!started_) return;
    HandleButtons();
    sm->Get<kel::UISystem>().Update();
    sm->Get<kel::CurrencyUISystem>().UpdateCounters();
    sm->Get<kel::TweenSystem>().Update();
    sm->Get<kel::CoroutineSystem>().Update();
}

void UiShowcaseMono::LateUpdate() {
    if (!started_) return;
    sm->Get<kel::UISystem>().LateUpdate();
    sm->Get<kel::DestroySystem>().LateUpdate();
}

void UiShowcaseMono::OnDestroy() {
    started_ = false;
    // The systems were built on the world, so they go first.
    sm.reset();
    world.reset();
}

}  // namespace game
