#pragma once

// StarRating: the stars of a cleared level and the best rating per level.

#include <cstdint>

// The star rating of a cleared level and the best rating per level in the game save.
namespace game {

class StarRating {
public:
    static constexpr int kMaxStars = 3;

    // Three for a clean solve, two for one or two bumps, one otherwise.
    static int ForBumps(int bumps);

    // The best rating kept for a level (0 when never cleared).
    static int Best(int levelNo);
    // Keeps the better of the stored and the new rating; returns the rating now stored.
    static int RecordBest(int levelNo, int stars);

    // The coins earned so far (one per star of every cleared level), in the game save.
    static std::int64_t Coins();
    // Adds the earned coins; returns the new total.
    static std::int64_t AddCoins(std::int64_t earned);

    // "★★☆" for two of three.
    static const char* Glyphs(int stars);
};

}  // namespace game
