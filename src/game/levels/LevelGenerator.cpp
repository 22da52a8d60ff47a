/*
 * Builds puzzle boards whose size, dog count and blocking depth follow from the level number.
 * SpecFor turns the number into targets, BuildCandidate places dogs one by one by a partly random
 * score, and Penalty rates how far a finished board is from its targets. GenerateLevel makes
 * several candidates from one random stream and keeps the one with the lowest penalty. The stream
 * depends only on the seed and the level number, so a level comes out the same whether it is built
 * alone or as part of a list.
 */
#include "game/levels/LevelGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "game/levels/LevelSolver.h"
#include "game/levels/TutorialLevel.h"

namespace game {
namespace {

// SplitMix64: a fixed algorithm, so boards do not depend on the standard library's distributions.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        // The unsigned addition and multiplications are meant to wrap around at 64 bits.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The shift leaves 53 bits, as many as a double holds exactly, and the factor is 2^-53, so the
    // result lies in [0, 1) and never reaches 1.
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

private:
    std::uint64_t state_;
};

// Rounds and chain lengths of a solvable board under construction.
struct Heights {
    std::vector<int> round;   // 1 for a free dog, else 1 + the largest round of the dogs ahead
    std::vector<int> behind;  // longest chain of dogs waiting on this one, itself included
    int depth = 0;
};

// Expects a solvable board, since dogs missing from the solver's order would keep the starting
// value 1. If A waits on B and B waits on C, the order is C, B, A: the rounds become 1, 2, 3 and
// the chains behind them 3, 2, 1.
Heights Measure(const Level& level) {
    const std::size_t n = level.dogs.size();
    Heights h;
    h.round.assign(n, 1);
    h.behind.assign(n, 1);
    const SolveResult solved = Solve(level);
    std::vector<std::vector<int>> ahead(n);
    for (std::size_t i = 0; i < n; ++i) ahead[i] = DogsAhead(level, static_cast<int>(i));
    // `order` lists dogs round by round, so every dog comes after the dogs ahead of it.
    for (int a : solved.order)
        for (int b : ahead[static_cast<std::size_t>(a)])
            h.round[static_cast<std::size_t>(a)] =
                std::max(h.round[static_cast<std::size_t>(a)], h.round[static_cast<std::size_t>(b)] + 1);
    // Walks backwards so that a dog's own chain is final before it is passed on to the dogs it
    // waits for.
    for (auto it = solved.order.rbegin(); it != solved.order.rend(); ++it)
        for (int b : ahead[static_cast<std::size_t>(*it)])
            h.behind[static_cast<std::size_t>(b)] =
                std::max(h.behind[static_cast<std::size_t>(b)], h.behind[static_cast<std::size_t>(*it)] + 1);
    h.depth = solved.chainDepth;
    return h;
}

struct Option {
    int col = 0;
    int row = 0;
    Direction dir = Direction::Up;
    double score = 0;
};

// Dogs are added one at a time, each facing an empty line, so each new dog can leave first and the reverse of
// the adding order always clears the board. A new dog deepens the board when it stands in front of a free dog
// at the head of a long chain.
bool BuildCandidate(const LevelSpec& spec, Rng& rng, Level& out) {
    Level level;
    level.width = spec.width;
    level.height = spec.height;
    // Row by row, the index of the dog in each cell, or -1 for an empty cell.
    std::vector<int> grid(static_cast<std::size_t>(spec.width * spec.height), -1);
    std::vector<int> rowCount(static_cast<std::size_t>(spec.height), 0);
    std::vector<int> colCount(static_cast<std::size_t>(spec.width), 0);
    std::array<int, 4> dirCount{};
    auto at = [&](int c, int r) -> int& { return grid[static_cast<std::size_t>(r * spec.width + c)]; };
    auto inside = [&](int c, int r) { return c >= 0 && r >= 0 && c < spec.width && r < spec.height; };

    for (int k = 0; k < spec.dogs; ++k) {
        // Measured afresh for every dog, because the one just added may have blocked several
        // others.
        const Heights h = Measure(level);
        // For each cell, the longest chain it would extend by standing in front of a free dog.
        std::vector<int> gain(grid.size(), 0);
        for (std::size_t i = 0; i < level.dogs.size(); ++i) {
            // Blocked dogs can be skipped: the dog ahead of one already heads a longer chain, so a
            // cell in front of the blocked dog cannot set a new depth.
            if (h.round[i] != 1) continue;
            const Dog& d = level.dogs[i];
            const CellStep s = StepOf(d.dir);
            for (int c = d.col + s.dc, r = d.row + s.dr; inside(c, r); c += s.dc, r += s.dr) {
                int& g = gain[static_cast<std::size_t>(r * spec.width + c)];
                // A cell may lie in the lines of several free dogs; the longest chain counts.
                g = std::max(g, h.behind[i]);
            }
        }
        std::vector<Option> options;
        for (int r = 0; r < spec.height; ++r)
            for (int c = 0; c < spec.width; ++c) {
                if (at(c, r) >= 0) continue;
                const int g = gain[static_cast<std::size_t>(r * spec.width + c)];
                // The new dog heads the chain it blocks. With depth 3, standing before a chain of
                // 3 gives 4, while standing before a chain of 1 leaves 3.
                const int newDepth = std::max(h.depth, g + 1);
                for (Direction dir : kDirections) {
                    const CellStep s = StepOf(dir);
                    int run = 0;
                    bool clear = true;
                    for (int cc = c + s.dc, rr = r + s.dr; inside(cc, rr); cc += s.dc, rr += s.dr, ++run)
                        if (at(cc, rr) >= 0) {
                            clear = false;
                            break;
                        }
                    if (!clear) continue;
                    double score = 0;
                    // The same weight pulls both ways: with a target of 4, going from depth 3 to 4
                    // earns 3 points and going from 4 to 5 costs 3.
                    if (h.depth < spec.targetDepth)
                        score += 3.0 * (newDepth - h.depth);
                    else
                        score -= 3.0 * (newDepth - h.depth);
                    if (g > 0) score += 0.6;  // interlocks with an existing chain
                    if (rowCount[static_cast<std::size_t>(r)] == 0) score += 1.0;
                    if (colCount[static_cast<std::size_t>(c)] == 0) score += 1.0;
                    // Costs 1.2 times the share of placed dogs that already face this way: 3 of 6
                    // cost 0.6. The max avoids dividing by zero for the first dog.
                    score -= 1.2 * dirCount[static_cast<std::size_t>(dir)] / std::max(1, k);
                    score += 0.08 * run;
                    // One number is drawn per valid option, in cell and direction order. Changing
                    // the loops or the checks before this line therefore changes the boards a seed
                    // gives.
                    score += 1.5 * rng.Uniform();
                    options.push_back({c, r, dir, score});
                }
            }
        // No empty cell has a clear line to an edge, so this candidate is given up and `out` stays
        // untouched.
        if (options.empty()) return false;
        const Option best =
            *std::max_element(options.begin(), options.end(),
                              [](const Option& a, const Option& b) { return a.score < b.score; });
        // Must come before the push_back, while the size is still the new dog's index.
        at(best.col, best.row) = static_cast<int>(level.dogs.size());
        level.dogs.push_back({best.col, best.row, best.dir, false});
        ++rowCount[static_cast<std::size_t>(best.row)];
        ++colCount[static_cast<std::size_t>(best.col)];
        ++dirCount[static_cast<std::size_t>(best.dir)];
    }
    out = std::move(level);
    return true;
}

// Lower is better. With a target of 5, a depth of 4, one empty row and 8 dogs facing 3, 2, 2 and 1
// ways, the sum is 4 + 1.5 + 3 * 0.25 = 6.25.
double Penalty(const Level& level, const LevelSpec& spec) {
    const SolveResult s = Solve(level);
    std::vector<int> rows(static_cast<std::size_t>(level.height), 0),
        cols(static_cast<std::size_t>(level.width), 0);
    std::array<int, 4> dirs{};
    for (const Dog& d : level.dogs) {
        ++rows[static_cast<std::size_t>(d.row)];
        ++cols[static_cast<std::size_t>(d.col)];
        ++dirs[static_cast<std::size_t>(d.dir)];
    }
    const auto emptyRows = std::count(rows.begin(), rows.end(), 0);
    const auto emptyCols = std::count(cols.begin(), cols.end(), 0);
    const auto [lo, hi] = std::minmax_element(dirs.begin(), dirs.end());
    const double imbalance = static_cast<double>(*hi - *lo) / std::max<std::size_t>(1, level.dogs.size());
    return 4.0 * std::abs(s.chainDepth - spec.targetDepth) +
           1.5 * static_cast<double>(emptyRows + emptyCols) + 3.0 * imbalance;
}

// Gives each level number its own stream, so neighbouring levels do not share their random
// numbers.
std::uint64_t Mix(std::uint64_t seed, int number) {
    Rng r(seed ^ (0xD1B54A32D192ED03ull * static_cast<std::uint64_t>(number)));
    return r.Next();
}

}  // namespace

LevelSpec SpecFor(int number) {
    if (number < 1)
        throw std::invalid_argument("level number " + std::to_string(number) + ": expected 1 or more");
    // Runs from 0 at level 1 to 1 at kFullDifficultyLevel. Level 1 gives 3x4 with 3 dogs and depth
    // 2; level 60 and later give 7x11 with 45 dogs (0.58 * 77 = 44.66) and depth 10.
    const double t = std::min(1.0, (number - 1) / static_cast<double>(kFullDifficultyLevel - 1));
    LevelSpec spec;
    spec.width = 3 + static_cast<int>(std::lround(4.0 * t));
    spec.height = 4 + static_cast<int>(std::lround(7.0 * t));
    // Density climbs fastest early, so the first small boards do not repeat themselves.
    const double density = 0.25 + 0.33 * std::sqrt(t);
    spec.dogs = std::max(2, static_cast<int>(std::lround(density * spec.width * spec.height)));
    spec.targetDepth = 2 + static_cast<int>(std::lround(8.0 * std::pow(t, 0.9)));
    return spec;
}

Level GenerateLevel(int number, std::uint64_t seed) {
    if (number == 1) return TutorialLevel();
    const LevelSpec spec = SpecFor(number);
    Rng rng(Mix(seed, number));
    constexpr int kCandidates = 16;
    Level best;
    double bestPenalty = std::numeric_limits<double>::infinity();
    for (int i = 0; i < kCandidates; ++i) {
        Level candidate;
        if (!BuildCandidate(spec, rng, candidate)) continue;
        const double p = Penalty(candidate, spec);
        // The strict comparison keeps the earliest of equally good candidates.
        if (p < bestPenalty) {
            bestPenalty = p;
            best = std::move(candidate);
        }
    }
    // A built candidate has at least two dogs, so an empty board here means that every attempt
    // failed.
    if (best.dogs.empty())
        throw std::runtime_error("level " + std::to_string(number) + ": no board with " +
                                 std::to_string(spec.dogs) + " dogs fits " + std::to_string(spec.width) +
                                 "x" + std::to_string(spec.height));
    return best;
}

std::vector<Level> GenerateLevels(int count, std::uint64_t seed) {
    if (count < 1)
        throw std::invalid_argument("level count " + std::to_string(count) + ": expected 1 or more");
    std::vector<Level> levels;
    levels.reserve(static_cast<std::size_t>(count));
    for (int n = 1; n <= count; ++n) levels.push_back(GenerateLevel(n, seed));
    return levels;
}

}  // namespace game
