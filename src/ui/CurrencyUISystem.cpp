/*
 * Turns pending currency into flying particles and writes the arrived amounts into counters.
 * Update first finds the highest priority that is still busy, then lets spawners of at least that
 * priority send a batch sized by Split. Each launch books its value in liveParticleValues, and
 * Arrive takes it off again when the particle's callback runs, which raises DisplayValue.
 * UpdateCounters then reads that value, so it belongs after Update.
 */
#include "ui/CurrencyUISystem.h"

#include <algorithm>
#include <limits>

#include "ecs/World.h"
#include "ecs_bridge/EntityAccessors.h"
#include "ecs_bridge/GameObjectEntity.h"
#include "ecs_bridge/GameObjectEntityComp.h"
#include "ecs_bridge/GameObjectEntityCreation.h"
#include "engine/Log.h"
#include "tween/EntityTweenExtensions.h"
#include "ui/UIComps.h"
#include "ui/UICurvedMovement.h"

namespace kel {

namespace {

// The spawner's data, or nullptr when its entity is gone or holds none.
CurrencyDataComp* DataOf(const CurrencySpawnerComp& s) {
    const Entity& e = s.currencyDataEntity;
    if (!e.IsAlive() || !e.HasComponent<CurrencyDataComp>()) return nullptr;
    return &e.GetComponent<CurrencyDataComp>();
}

// A spawner that cannot divide its amount, or whose particles would not be entities (they would pile up
// unbound every frame), is skipped; it says so once.
bool Usable(Entity e, CurrencySpawnerComp& s) {
    if (s.setupErrorReported) return false;
    const engine::GameObject* particle = s.particle.Get();
    const bool rateOk = s.currencyPerCurrencyParticle > 0;
    // A spawner with no particle template passes here without a report; Update skips it at its own
    // null check.
    const bool particleOk = particle == nullptr || particle->GetComponent<GameObjectEntity>() != nullptr;
    if (rateOk && particleOk) return true;
    if (!s.setupErrorReported) {
        const engine::GameObject* go = e.HasComponent<GameObjectEntityComp>() ? GetGameObject(e) : nullptr;
        const std::string name = go ? go->GetName() : e.ToString();
        if (!rateOk)
            engine::Log::Error(
                "[CurrencyUISystem] {}: currencyPerCurrencyParticle must be greater than 0, got {}; "
                "the spawner is skipped",
                name, s.currencyPerCurrencyParticle);
        else
            engine::Log::Error(
                "[CurrencyUISystem] {}: particle: expected a template with a GameObjectEntity; "
                "the spawner is skipped",
                name);
        s.setupErrorReported = true;
    }
    return false;
}

// Ends one flight. Taking v off both sums leaves their difference, the amount still to be
// launched, unchanged while DisplayValue rises by v: with value 100 and both sums at 30, a
// particle of 10 leaves both at 20 and the counter goes from 70 to 80. The two entities are
// checked separately because either may be gone by the time the particle lands.
void Arrive(Entity dataEntity, Entity spawnerEntity, std::int64_t v) {
    if (dataEntity.IsAlive() && dataEntity.HasComponent<CurrencyDataComp>()) {
        CurrencyDataComp& d = dataEntity.GetComponent<CurrencyDataComp>();
        d.liveParticleValues -= v;
        d.notReadyToBeDisplayed -= v;
    }
    if (spawnerEntity.IsAlive() && spawnerEntity.HasComponent<CurrencySpawnerComp>())
        --spawnerEntity.GetComponent<CurrencySpawnerComp>().liveParticles;
}

}  // namespace

CurrencyUISystem::Batch CurrencyUISystem::Split(const CurrencyAmount& pending, int p) {
    Batch b;
    // Also keeps the division below from a zero p. An amount smaller than one particle gives an
    // empty batch: 7 at p = 10 sends nothing and stays pending.
    if (p <= 0 || pending < p) return b;
    // More than a frame's worth goes out without a remainder: 3000 at p = 10 is 300 particles, so
    // 256 carry 2560 now and the other 440 are split in a later frame.
    if (pending / p > kMaxParticlesPerFrame) {
        b.count = kMaxParticlesPerFrame;
        b.value = b.lastValue = p;
        return b;
    }
    // Fewer than kMaxParticlesPerFrame + 1 particles' worth: well within 64 bits.
    const auto a = pending.convert_to<std::int64_t>();
    b.count = a / p;
    b.value = p;
    // The last particle takes what the others leave: 37 at p = 10 gives 3 particles of 10, 10 and
    // 17.
    b.lastValue = a - static_cast<std::int64_t>(p) * (b.count - 1);
    return b;
}

void CurrencyUISystem::Update() {
    // This pass has to finish before anything spawns, so that the outcome does not depend on the
    // order in which spawners are visited.
    int highest = 0;
    Q().For<CurrencySpawnerComp>([&highest](Entity e, CurrencySpawnerComp& s) {
        const CurrencyDataComp* d = DataOf(s);
        if (d == nullptr || !Usable(e, s)) return;
        // Busy means some amount has not been launched or some particle has not landed. A paused
        // spawner counts as well, since pause is only looked at in the second pass.
        if (d->notReadyToBeDisplayed != d->liveParticleValues || s.liveParticles != 0)
            highest = std::max(highest, s.priority);
    });

    World& w = world();
    Q().For<CurrencySpawnerComp>([&w, highest](Entity e, CurrencySpawnerComp& s) {
        if (s.pause || s.priority < highest || !Usable(e, s)) return;
        CurrencyDataComp* d = DataOf(s);
        engine::GameObject* particle = s.particle.Get();
        engine::RectTransform* container = s.container.Get();
        const engine::RectTransform* spawnPos = s.spawnPos.Get();
        const engine::RectTransform* targetPos = s.targetPos.Get();
        if (d == nullptr || !particle || !container || !spawnPos || !targetPos) return;
        // Value already in flight is subtracted, otherwise every frame would launch the same
        // amount again until the first particles landed.
        const Batch batch =
            Split(d->notReadyToBeDisplayed - d->liveParticleValues, s.currencyPerCurrencyParticle);
        // Copied out of the row before the loop, because s may no longer be valid after the first
        // Instantiate.
        const Entity dataEntity = s.currencyDataEntity;
        const glm::vec3 from = spawnPos->GetPosition();
        const glm::vec3 to = targetPos->GetPosition();
        for (std::int64_t i = 0; i < batch.count; ++i) {
            // Binding inside the iteration is immediate; the clone is not visited by it. The clone may
            // move storage: the spawner's row is read again through its entity.
            const Entity clone = GameObjectEntityCreation::Instantiate(w, *particle);
            engine::Transform* t = clone.IsAlive() ? GetTransform(clone) : nullptr;
            if (t == nullptr) {
                // A clone that does not bind (an inactive template) would be made again every frame.
                engine::Log::Error(
                    "[CurrencyUISystem] particle '{}' did not bind to an entity; the spawner is skipped",
                    particle->GetName());
                e.GetComponent<CurrencySpawnerComp>().setupErrorReported = true;
                return;
            }
            t->SetParent(container, false);
            t->SetPosition(from);
            CurrencySpawnerComp& spawner = e.GetComponent<CurrencySpawnerComp>();
            const float duration = spawner.movementDuration.Random();
            const std::int64_t v = i == batch.count - 1 ? batch.lastValue : batch.value;
            // Booked at launch with the same v that Arrive later subtracts; the two must stay
            // equal for the sums to return to zero.
            e.GetComponent<CurrencySpawnerComp>().liveParticles += 1;
            dataEntity.GetComponent<CurrencyDataComp>().liveParticleValues += v;
            TweenRunner& runner = EntityTweenExtensions::Tween(clone, false);
            UICurvedMovementExtensions::UIMoveCurved(runner, duration, *container, {from.x, from.y},
                                                     {to.x, to.y});
            // Captures the entities and the amount by value: the callback outlives this loop, and
            // component rows may have moved by then, so no reference to them may be kept.
            runner.AddCallback([dataEntity, e, v] { Arrive(dataEntity, e, v); });
        }
    });
}

void CurrencyUISystem::UpdateCounters() {
    Q().For<CurrencyReferenceComp, TextComp>([](Entity, CurrencyReferenceComp& ref, TextComp& text) {
        const Entity& e = ref.currencyDataEntity;
        if (!e.IsAlive() || !e.HasComponent<CurrencyDataComp>()) return;
        bool first = false;
        // A new counter holds 0, so for an amount of 0 Update reports no change; first makes sure
        // "0" is still written. Update has to stay on the left, as it sets first.
        if (ref.Update(e.GetComponent<CurrencyDataComp>().DisplayValue(), first) || first)
            text.text(FormatAmount(ref.value));
    });
}

std::string CurrencyUISystem::FormatAmount(const CurrencyAmount& amount) {
    // The sign is removed so that only digits are counted for grouping. The explicit
    // CurrencyAmount gives both branches one type, since negation may yield an expression
    // template.
    const std::string digits = (amount < 0 ? CurrencyAmount(-amount) : amount).str();
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (amount < 0) out += '-';
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left, itself included, are a multiple of
        // three: in 1234567 that is at i = 1 (6 left) and i = 4 (3 left). The test on i avoids a
        // leading comma in 123456.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace kel
