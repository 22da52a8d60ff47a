/*
 * Rates a level by its bumps and keeps the best rating per level and the coin total as save
 * entries. Values are clamped on reading as well as on writing, so an out-of-range number in the
 * save never reaches the callers.
 */
#include "game/score/StarRating.h"

#include <algorithm>
#include <string>

#include "save/DataEntry.h"

namespace game {
namespace {

// One entry per level, so a save from before a level existed reads as "never cleared".
kel::DataEntry<int> BestEntry(int levelNo) {
    return kel::DataEntry<int>("best_stars_" + std::to_string(levelNo), 0);
}

}  // namespace

int StarRating::ForBumps(int bumps) {
    if (bumps <= 0) return 3;
    if (bumps <= 2) return 2;
    return 1;
}

int StarRating::Best(int levelNo) {
    // Levels count from 1; anything lower has no entry and reads as 0.
    if (levelNo <= 0) return 0;
    return std::clamp(BestEntry(levelNo).V(), 0, kMaxStars);
}

int StarRating::RecordBest(int levelNo, int stars) {
    if (levelNo <= 0) return 0;
    stars = std::clamp(stars, 0, kMaxStars);
    const int stored = Best(levelNo);
    // Writes only an improvement: 2 stars over a stored 3 returns 3 and leaves the save alone.
    if (stars <= stored) return stored;
    BestEntry(levelNo).V(stars);
    return stars;
}

namespace {
const kel::DataEntry<std::int64_t>& CoinsEntry() {
    static const kel::DataEntry<std::int64_t> entry{"coins", 0};
    return entry;
}
}  // namespace

std::int64_t StarRating::Coins() {
    return std::max<std::int64_t>(0, CoinsEntry().V());
}

std::int64_t StarRating::AddCoins(std::int64_t earned) {
    // Negative earnings count as 0, so the total can't shrink here.
    const std::int64_t total = Coins() + std::max<std::int64_t>(0, earned);
    CoinsEntry().V(total);
    return total;
}

const char* StarRating::Glyphs(int stars) {
    static const char* const kGlyphs[] = {"☆☆☆", "★☆☆", "★★☆", "★★★"};
    return kGlyphs[std::clamp(stars, 0, kMaxStars)];
}

}  // namespace game
