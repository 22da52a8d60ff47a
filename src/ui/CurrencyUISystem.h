#pragma once

// CurrencyUISystem: spawns the particles that carry currency amounts to their counters.

#include <cstdint>
#include <string>

#include "ecs/SystemBase.h"
#include "ui/CurrencyComps.h"

namespace kel {

// Spawns the particles that carry pending currency amounts to their counters (see CurrencySpawnerComp).
class CurrencyUISystem : public SystemBase {
public:
    void Update();

    // Counters: every entity with CurrencyReferenceComp and TextComp shows its currency's DisplayValue, the
    // text rewritten only when the value changed. Call after Update where a screen shows counters.
    void UpdateCounters();
    // "1,234,567": digits grouped by threes.
    static std::string FormatAmount(const CurrencyAmount& amount);

    // Particles one spawner sends in one frame at most. A pending amount of more particles' worth (an amount
    // far beyond what the rate was chosen for, even beyond 64 bits) goes out over several frames, each
    // particle carrying p, so nothing wraps and the total still arrives exactly.
    static constexpr std::int64_t kMaxParticlesPerFrame = 256;
    // How one frame splits a pending amount a into particles of p each: count particles, the last carrying
    // lastValue (p plus the remainder when the whole of a goes out this frame).
    struct Batch {
        std::int64_t count = 0;
        std::int64_t value = 0;      // of every particle but the last
        std::int64_t lastValue = 0;  // of the last
    };
    static Batch Split(const CurrencyAmount& pending, int p);
};

}  // namespace kel
