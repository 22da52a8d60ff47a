#pragma once

// Currency flight: an earned amount reaches the counter on screen only as the particles carrying it arrive.

#include <string>

#include <boost/multiprecision/cpp_int.hpp>

#include "core/FloatRange.h"
#include "ecs/Entity.h"
#include "ecs_bridge/GameObjectEntity.h"
#include "ecs_bridge/SerializedComponent.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/widgets/WidgetComponents.h"

namespace kel {

// Amounts of currency: signed and unbounded.
using CurrencyAmount = boost::multiprecision::cpp_int;

// An amount owned, and how much of it is still on its way to the screen.
struct CurrencyDataComp {
    CurrencyAmount value;
    // The part of value not yet shown.
    CurrencyAmount notReadyToBeDisplayed;
    // The part of notReadyToBeDisplayed carried by particles in flight.
    CurrencyAmount liveParticleValues;

    // What the counter may show: what has arrived.
    CurrencyAmount DisplayValue() const { return value - notReadyToBeDisplayed; }

    // Owns realValue, of which newlyEarnedValue is still to fly in.
    void Init(const CurrencyAmount& realValue, const CurrencyAmount& newlyEarnedValue) {
        value = realValue;
        notReadyToBeDisplayed = newlyEarnedValue;
        liveParticleValues = 0;
    }
    // Earns newlyEarnedValue; it shows once particles have carried it in.
    void Update(const CurrencyAmount& newlyEarnedValue) {
        value += newlyEarnedValue;
        notReadyToBeDisplayed += newlyEarnedValue;
    }
};

// Spawns the particles of one currency's pending amount: clones of particle under container, flying from
// spawnPos to targetPos, each carrying currencyPerCurrencyParticle (the last of a batch also the remainder).
// While a spawner of higher priority is busy, those of lower priority wait.
struct CurrencySpawnerComp {
    engine::Ref<engine::RectTransform> container;
    engine::Ref<engine::RectTransform> spawnPos;
    engine::Ref<engine::RectTransform> targetPos;
    engine::Ref<engine::GameObject> particle;
    FloatRange movementDuration{0.5f, 1.0f};
    int currencyPerCurrencyParticle = 1;
    int priority = 0;
    Entity currencyDataEntity;
    int liveParticles = 0;
    bool pause = false;
    // Set once the spawner has been reported for a rate of 0 or less or a particle template without a
    // GameObjectEntity marker, or whose particle did not bind; it is skipped from then on (clear the flag
    // once the setup is mended).
    bool setupErrorReported = false;
};

// The amount a counter last showed of a currency.
struct CurrencyReferenceComp {
    Entity currencyDataEntity;
    CurrencyAmount value;
    bool assigned = false;

    // firstAssignment: whether nothing was shown before; true when newValue differs from what was shown (it
    // is kept).
    bool Update(const CurrencyAmount& newValue, bool& firstAssignment) {
        firstAssignment = !assigned;
        assigned = true;
        if (value == newValue) return false;
        value = newValue;
        return true;
    }
};

class CurrencyDataSerialized : public SerializedComponent<CurrencyDataComp> {};

class CurrencySpawnerSerialized : public SerializedComponent<CurrencySpawnerComp> {
public:
    engine::Ref<GameObjectEntity> currencyDataEntity;

    CurrencySpawnerComp GetComponent() override {
        component.currencyDataEntity = currencyDataEntity ? currencyDataEntity->entity : Entity{};
        return component;
    }
    // "currencyPerCurrencyParticle must be greater than 0" when it is not; empty when valid.
    std::string CH_Validate() const {
        if (component.currencyPerCurrencyParticle <= 0)
            return "currencyPerCurrencyParticle must be greater than 0";
        return {};
    }
};

class CurrencyReferenceSerialized : public SerializedComponent<CurrencyReferenceComp> {
public:
    engine::Ref<GameObjectEntity> intDisplayDataEntity;

    CurrencyReferenceComp GetComponent() override {
        component.currencyDataEntity = intDisplayDataEntity ? intDisplayDataEntity->entity : Entity{};
        return component;
    }
};

}  // namespace kel
