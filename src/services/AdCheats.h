#pragma once

// The advert service's developer cheats.

namespace kel {

// The advert service's developer cheats: I shows an interstitial, R a rewarded advert, B the banner, H hides
// it; the showing flags are watched. Each outcome is logged as "[AdService] Cheat ...". Idempotent.
void RegisterAdCheats();

}  // namespace kel
