// The daily board: one board a day, generated from the local date at the middle of the difficulty curve and
// proven solvable before it is shown.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "game/board/Level.h"
#include "game/board/LevelGenerator.h"

namespace game {

struct DailyBoard {
    static constexpr int kDifficultyLevel = kShippedLevels / 2;  // the middle of the curve

    std::string date;  // YYYY-MM-DD
    std::uint64_t seed = 0;
    Level level;
    int chainDepth = 0;
};

// Today's date on the local calendar, YYYY-MM-DD.
std::string LocalDate();
// Builds the board of a date (YYYY-MM-DD). The same date always gives the same board; the first seed whose
// board the solver clears is taken. Throws std::invalid_argument for a malformed date.
DailyBoard MakeDailyBoard(const std::string& date);
// The board as a level scene named "Daily", with the object that counts its solve.
nlohmann::ordered_json DailyScene(const DailyBoard& board);
// Writes the scene to <dataDir>/daily/Daily.json (atomically) and returns the path.
std::filesystem::path WriteDailyScene(const std::filesystem::path& dataDir, const DailyBoard& board);

}  // namespace game
