/*
 * Decides whether all dogs of a board can leave by peeling off unblocked dogs round by round.
 * ValidateShape comes first, because the occupancy grid is indexed without further bounds checks.
 * AheadOn walks that grid both for DogsAhead, which answers for one dog, and for Solve, which
 * builds the whole blocking graph from it.
 */
#include "game/board/LevelSolver.h"

#include <algorithm>

#include <fmt/format.h>

namespace game {
namespace {

bool Inside(const Level& level, int c, int r) {
    return c >= 0 && r >= 0 && c < level.width && r < level.height;
}

// Cell -> dog index, or -1; only for boards that passed ValidateShape.
std::vector<int> Occupancy(const Level& level) {
    // Cells are stored row by row: on a board 3 wide, column 1 of row 2 is index 2 * 3 + 1 = 7.
    std::vector<int> grid(static_cast<std::size_t>(level.width * level.height), -1);
    for (std::size_t i = 0; i < level.dogs.size(); ++i)
        grid[static_cast<std::size_t>(level.dogs[i].row * level.width + level.dogs[i].col)] =
            static_cast<int>(i);
    return grid;
}

std::vector<int> AheadOn(const Level& level, const std::vector<int>& grid, int dogIndex) {
    std::vector<int> ahead;
    const Dog& d = level.dogs[static_cast<std::size_t>(dogIndex)];
    const CellStep s = StepOf(d.dir);
    // Starts one step past the dog, so it never lists itself, and runs on to the edge instead of
    // stopping at the first dog, because Solve counts each blocker on the line.
    for (int c = d.col + s.dc, r = d.row + s.dr; Inside(level, c, r); c += s.dc, r += s.dr) {
        const int other = grid[static_cast<std::size_t>(r * level.width + c)];
        if (other >= 0) ahead.push_back(other);
    }
    return ahead;
}

}  // namespace

std::string ValidateShape(const Level& level) {
    // Must precede the grid allocation: it bounds width * height to 64 * 64 = 4096 cells.
    if (level.width < 1 || level.height < 1 || level.width > kMaxBoardSide || level.height > kMaxBoardSide)
        return fmt::format("board size {}x{}: expected 1..{} cells on each side", level.width, level.height,
                           kMaxBoardSide);
    std::vector<int> grid(static_cast<std::size_t>(level.width * level.height), -1);
    for (std::size_t i = 0; i < level.dogs.size(); ++i) {
        const Dog& d = level.dogs[i];
        const int dir = static_cast<int>(d.dir);
        // An enum can hold a number outside its named values, so the raw integer is tested.
        if (dir < 0 || dir > 3) return fmt::format("dog {}: direction {} is not one of 0..3", i, dir);
        if (!Inside(level, d.col, d.row))
            return fmt::format("dog {}: cell ({}, {}) is outside the {}x{} board", i, d.col, d.row,
                               level.width, level.height);
        // The cell keeps the index of the first dog placed there, so a duplicate's message can
        // name both dogs.
        int& cell = grid[static_cast<std::size_t>(d.row * level.width + d.col)];
        if (cell >= 0) return fmt::format("dog {}: cell ({}, {}) is taken by dog {}", i, d.col, d.row, cell);
        cell = static_cast<int>(i);
    }
    return {};
}

std::vector<int> DogsAhead(const Level& level, int dogIndex) {
    // A malformed board or an index out of range gives the same empty list as a clear line; a
    // caller that must tell them apart runs ValidateShape itself.
    if (!ValidateShape(level).empty() || dogIndex < 0 || dogIndex >= static_cast<int>(level.dogs.size()))
        return {};
    return AheadOn(level, Occupancy(level), dogIndex);
}

SolveResult Solve(const Level& level) {
    SolveResult result;
    result.error = ValidateShape(level);
    if (!result.error.empty()) return result;
    result.valid = true;

    const std::vector<int> grid = Occupancy(level);
    const std::size_t n = level.dogs.size();
    // blockers[a] = dogs ahead of a; waiting[b] = dogs that have b ahead of them.
    std::vector<int> blockers(n, 0);
    std::vector<std::vector<int>> waiting(n);
    // If dog 1 has dogs 0 and 2 ahead, blockers[1] becomes 2 and dog 1 is added to both waiting[0]
    // and waiting[2].
    for (std::size_t a = 0; a < n; ++a) {
        const std::vector<int> ahead = AheadOn(level, grid, static_cast<int>(a));
        blockers[a] = static_cast<int>(ahead.size());
        for (int b : ahead) waiting[static_cast<std::size_t>(b)].push_back(static_cast<int>(a));
    }

    // Peel the board in rounds: every dog free at the start of a round leaves in it.
    std::vector<int> round(n, 0);
    std::vector<int> free;
    for (std::size_t a = 0; a < n; ++a)
        if (blockers[a] == 0) free.push_back(static_cast<int>(a));
    int depth = 0;
    while (!free.empty()) {
        ++depth;
        // Dogs are released in whatever order their blockers went, so sorting makes each round run
        // in index order.
        std::sort(free.begin(), free.end());
        std::vector<int> next;
        for (int b : free) {
            round[static_cast<std::size_t>(b)] = depth;
            result.order.push_back(b);
            // A count reaches zero once, so a dog is queued once. Freed dogs go to the next round,
            // not this one: if 0 waits for 1 and 1 for 2, the order is 2, 1, 0 and the depth 3.
            for (int a : waiting[static_cast<std::size_t>(b)])
                if (--blockers[static_cast<std::size_t>(a)] == 0) next.push_back(a);
        }
        free = std::move(next);
    }

    // Rounds count from 1, so 0 marks a dog that was never freed. An empty board has none and
    // counts as solvable with 0 taps.
    for (std::size_t a = 0; a < n; ++a)
        if (round[a] == 0) result.stuck.push_back(static_cast<int>(a));
    result.solvable = result.stuck.empty();
    result.chainDepth = depth;
    result.taps = result.solvable ? static_cast<int>(n) : 0;
    return result;
}

}  // namespace game
