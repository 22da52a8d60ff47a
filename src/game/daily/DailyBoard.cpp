/*
 * Derives one puzzle from a calendar date and turns it into a scene file. MakeDailyBoard makes a
 * seed from the checked date, generates levels from consecutive seeds and keeps the first that
 * Solve clears; DailyScene wraps it as scene JSON and WriteDailyScene saves that. Only LocalDate
 * reads the clock, so the rest depends on the date passed in.
 */
#include "game/daily/DailyBoard.h"

#include <ctime>
#include <stdexcept>

#include <fmt/format.h>

#include "game/board/LevelScene.h"
#include "game/board/LevelSolver.h"
#include "save/AtomicFile.h"

namespace game {
namespace {

// The date as a number, checked: 2026-12-25 -> 20261225.
std::uint64_t DateNumber(const std::string& date) {
    // A wrong length or a missing dash skips the loop altogether, so no character is read out of
    // range, and the check after the loop throws.
    const bool shaped = date.size() == 10 && date[4] == '-' && date[7] == '-';
    std::uint64_t n = 0;
    for (std::size_t i = 0; shaped && i < date.size(); ++i) {
        if (i == 4 || i == 7) continue;
        if (date[i] < '0' || date[i] > '9')
            throw std::invalid_argument("MakeDailyBoard: expected a date YYYY-MM-DD, got \"" + date + "\"");
        n = n * 10 + static_cast<std::uint64_t>(date[i] - '0');
    }
    // For n = 20261225, n / 100 % 100 is 12 and n % 100 is 25.
    const std::uint64_t month = n / 100 % 100, day = n % 100;
    if (!shaped || month < 1 || month > 12 || day < 1 || day > 31)
        throw std::invalid_argument("MakeDailyBoard: expected a date YYYY-MM-DD, got \"" + date + "\"");
    return n;
}

}  // namespace

std::string LocalDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 print as 2026-12; the zero padding
    // keeps the ten characters DateNumber expects.
    return fmt::format("{:04}-{:02}-{:02}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

// Different dates give bases at least 1000003 apart, so the 16 seeds tried for one date never
// overlap those of another.
DailyBoard MakeDailyBoard(const std::string& date) {
    // Apart from the shipped levels' seed, so a daily board never repeats a level of the list.
    const std::uint64_t base = DateNumber(date) * 1000003ull + 0xDA11Bull;
    constexpr int kTries = 16;
    for (int i = 0; i < kTries; ++i) {
        DailyBoard board;
        board.date = date;
        board.seed = base + static_cast<std::uint64_t>(i);
        board.level = GenerateLevel(DailyBoard::kDifficultyLevel, board.seed);
        const SolveResult solved = Solve(board.level);
        if (!solved.valid || !solved.solvable) continue;
        board.chainDepth = solved.chainDepth;
        return board;
    }
    throw std::runtime_error("daily board " + date + ": no solvable board in " + std::to_string(kTries) +
                             " seeds");
}

nlohmann::ordered_json DailyScene(const DailyBoard& board) {
    nlohmann::ordered_json scene = LevelToScene(board.level, DailyBoard::kDifficultyLevel);
    scene["name"] = "Daily";
    int id = 0;
    // The added object gets an id above the largest in the list, an object without one counting as
    // 0: after 1, 2 and 7 it is 8.
    for (const auto& o : scene["objects"]) id = std::max(id, o.value("id", 0));
    scene["objects"].push_back({{"id", id + 1},
                                {"name", "Daily Board"},
                                {"components", {{{"type", "DailyBoardMono"}, {"date", board.date}}}}});
    return scene;
}

std::filesystem::path WriteDailyScene(const std::filesystem::path& dataDir, const DailyBoard& board) {
    const std::filesystem::path folder = dataDir / "daily";
    std::filesystem::create_directories(folder);
    const std::filesystem::path target = folder / "Daily.json";
    kel::atomic_file::Write(target, DailyScene(board).dump(1), {});
    return target;
}

}  // namespace game
