#pragma once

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

    // How one frame splits a pending amount a into particles of p each: count particles, the last carrying
    // lastValue (p plus the remainder when the whole of a fits this frame). An amount beyond what 64 bits
    // hold is sent in shares; each share leaves more than p pending, so the rest still goes out whole later.
    struct Batch {
        std::int64_t count = 0;
        std::int64_t value = 0;      // of every particle but the last
        std::int64_t lastValue = 0;  // of the last
    };
    static Batch Split(const CurrencyAmount& pending, int p);
};

}  // namespace kel
