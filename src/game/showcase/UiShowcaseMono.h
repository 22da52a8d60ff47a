#pragma once

// UiShowcaseMono: drives the UI kit's showcase screen.

#include <memory>
#include <vector>

#include "ecs/SystemManager.h"
#include "ecs/World.h"
#include "ecs_bridge/GameObjectEntity.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "ui/ButtonMono.h"
#include "ui/CurrencyComps.h"
#include "ui/InfiniteScrollViewMono.h"

namespace game {

// Drives the UI kit's showcase screen: builds its world, fills the endless level list, turns the screen's
// buttons into earnings and bar progress, and runs the kit's systems every frame as a level controller does.
class UiShowcaseMono : public engine::Component {
public:
    std::unique_ptr<kel::SystemManager> sm;
    std::unique_ptr<kel::World> world;

    engine::Ref<kel::InfiniteScrollViewMono> levelList;
    engine::Ref<engine::GameObject> levelRow;  // template of one list row
    int numberOfLevels = 1000;
    int liveRows = 14;
    engine::Ref<kel::GameObjectEntity> wallet;   // CurrencyDataComp
    engine::Ref<kel::GameObjectEntity> spawner;  // CurrencySpawnerComp
    engine::Ref<kel::GameObjectEntity> bar;      // BarComp, BarPointsComp
    std::vector<float> barPoints{0.25f, 0.5f, 0.75f, 1.0f};
    float barStep = 0.2f;
    engine::Ref<kel::ButtonMono> playButton;     // raises the bar; past full it starts again
    engine::Ref<kel::ButtonMono> collectButton;  // coins from the button
    int collectAmount = 120;
    engine::Ref<kel::ButtonMono> smallOfferButton;
    int smallOfferAmount = 250;
    engine::Ref<kel::ButtonMono> bigOfferButton;
    std::int64_t bigOfferAmount = 2500000000;  // beyond 32 bits
    // Every earning flies in as about this many coins, each worth at least minCoinValue.
    int coinsPerEarning = 12;
    int minCoinValue = 10;

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Earns amount, its coins flying from source.
    void Earn(const kel::CurrencyAmount& amount, engine::RectTransform* source);

private:
    void HandleButtons();
    bool started_ = false;
};

}  // namespace game
