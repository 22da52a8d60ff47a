#include "game/board/LevelGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "game/board/LevelCurve.h"
#include "game/board/LevelSolver.h"
#include "game/board/TutorialLevel.h"

namespace game {
namespace {

// SplitMix64: a fixed algorithm, so boards do not depend on the standard library's distributions.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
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

std::uint64_t Mix(std::uint64_t seed, int number) {
    Rng r(seed ^ (0xD1B54A32D192ED03ull * static_cast<std::uint64_t>(number)));
    return r.Next();
}

// The cells the free dogs' lines cross: how many free dogs a dog standing there would block, and how far
// the nearest of them stands (a blocked dog with a gap ahead still looks free: a decoy).
struct FreeLines {
    std::vector<int> count;
    std::vector<int> nearest;
};

FreeLines FreeLinesOf(const Level& level, const Heights& h) {
    FreeLines f;
    const std::size_t cells = static_cast<std::size_t>(level.width * level.height);
    f.count.assign(cells, 0);
    f.nearest.assign(cells, std::numeric_limits<int>::max());
    for (std::size_t i = 0; i < level.dogs.size(); ++i) {
        if (h.round[i] != 1) continue;
        const Dog& d = level.dogs[i];
        const CellStep s = StepOf(d.dir);
        int dist = 1;
        for (int c = d.col + s.dc, r = d.row + s.dr; c >= 0 && r >= 0 && c < level.width && r < level.height;
             c += s.dc, r += s.dr, ++dist) {
            const std::size_t at = static_cast<std::size_t>(r * level.width + c);
            ++f.count[at];
            f.nearest[at] = std::min(f.nearest[at], dist);
        }
    }
    return f;
}

double FreeShare(const Level& level) {
    if (level.dogs.empty()) return 0;
    int free = 0;
    for (std::size_t i = 0; i < level.dogs.size(); ++i) free += DogsAhead(level, static_cast<int>(i)).empty();
    return static_cast<double>(free) / static_cast<double>(level.dogs.size());
}

// Dogs are added one at a time, each facing an empty line, so each new dog can leave first and the reverse of
// the adding order always clears the board; a new dog deepens the board when it stands in front of a free dog
// at the head of a long chain. The level's pattern steers the facings and the free share steering where new
// dogs stand; it stops early when no cell takes another dog, and the candidate's penalty counts the gap.
Level BuildPatterned(const LevelSpec& spec, int number, double progress, Rng& rng) {
    Level level;
    level.width = spec.width;
    level.height = spec.height;
    const Pattern pattern = PatternOfTurn(spec.pattern, number);
    const bool fewFree = WantsFewFree(pattern);
    const double freeWeight = fewFree ? 3.0 : 0.3 + 0.6 * progress;
    const double decoyWeight = fewFree ? 0.8 : 0.2;
    std::vector<int> grid(static_cast<std::size_t>(spec.width * spec.height), -1);
    std::vector<int> rowCount(static_cast<std::size_t>(spec.height), 0);
    std::vector<int> colCount(static_cast<std::size_t>(spec.width), 0);
    std::array<int, 4> dirCount{};
    auto at = [&](int c, int r) -> int& { return grid[static_cast<std::size_t>(r * spec.width + c)]; };
    auto inside = [&](int c, int r) { return c >= 0 && r >= 0 && c < spec.width && r < spec.height; };

    for (int k = 0; k < spec.dogs; ++k) {
        const Heights h = Measure(level);
        const FreeLines lines = FreeLinesOf(level, h);
        std::vector<int> gain(grid.size(), 0);
        for (std::size_t i = 0; i < level.dogs.size(); ++i) {
            if (h.round[i] != 1) continue;
            const Dog& d = level.dogs[i];
            const CellStep s = StepOf(d.dir);
            for (int c = d.col + s.dc, r = d.row + s.dr; inside(c, r); c += s.dc, r += s.dr) {
                int& g = gain[static_cast<std::size_t>(r * spec.width + c)];
                g = std::max(g, h.behind[i]);
            }
        }
        std::vector<Option> options;
        for (int r = 0; r < spec.height; ++r)
            for (int c = 0; c < spec.width; ++c) {
                if (at(c, r) >= 0) continue;
                const std::size_t cell = static_cast<std::size_t>(r * spec.width + c);
                const int g = gain[cell];
                const int newDepth = std::max(h.depth, g + 1);
                const std::optional<Direction> preferred =
                    PreferredFacing(pattern, spec.width, spec.height, c, r);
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
                    if (h.depth < spec.targetDepth)
                        score += 3.0 * (newDepth - h.depth);
                    else
                        score -= 3.0 * (newDepth - h.depth);
                    if (g > 0) score += 0.6;
                    if (rowCount[static_cast<std::size_t>(r)] == 0) score += 1.0;
                    if (colCount[static_cast<std::size_t>(c)] == 0) score += 1.0;
                    score -=
                        (preferred ? 0.6 : 1.2) * dirCount[static_cast<std::size_t>(dir)] / std::max(1, k);
                    if (preferred && *preferred == dir) score += WantsLongChains(pattern) ? 3.0 : 2.0;
                    score += freeWeight * (lines.count[cell] - 0.5);
                    if (lines.count[cell] > 0 && lines.nearest[cell] >= 2) score += decoyWeight;
                    score += 0.08 * run;
                    score += 1.5 * rng.Uniform();
                    options.push_back({c, r, dir, score});
                }
            }
        if (options.empty()) break;
        const Option best =
            *std::max_element(options.begin(), options.end(),
                              [](const Option& a, const Option& b) { return a.score < b.score; });
        at(best.col, best.row) = static_cast<int>(level.dogs.size());
        level.dogs.push_back({best.col, best.row, best.dir, false});
        ++rowCount[static_cast<std::size_t>(best.row)];
        ++colCount[static_cast<std::size_t>(best.col)];
        ++dirCount[static_cast<std::size_t>(best.dir)];
    }
    return level;
}

double PatternedPenalty(const Level& level, const LevelSpec& spec) {
    const double missing = spec.dogs - static_cast<double>(level.dogs.size());
    // A pattern's lanes lean some ways; a board still shows all four facings.
    std::array<int, 4> dirs{};
    for (const Dog& d : level.dogs) ++dirs[static_cast<std::size_t>(d.dir)];
    const auto unused = std::count(dirs.begin(), dirs.end(), 0);
    return Penalty(level, spec) + 3.0 * missing + 10.0 * static_cast<double>(unused) +
           25.0 * std::max(0.0, FreeShare(level) - spec.maxFreeShare);
}

// Turns free dogs to face another dog, one at a time, until at most `maxShare` of the dogs are free: a turned
// dog becomes blocked and no other dog's way changes. A turn that would close a cycle is skipped; among the
// rest the one that keeps the chain depth nearest the target wins.
void TurnFreeDogs(Level& level, double maxShare, int targetDepth, Rng& rng) {
    const double n = static_cast<double>(level.dogs.size());
    for (int round = 0; round < static_cast<int>(level.dogs.size()); ++round) {
        std::vector<int> free;
        for (std::size_t i = 0; i < level.dogs.size(); ++i)
            if (DogsAhead(level, static_cast<int>(i)).empty()) free.push_back(static_cast<int>(i));
        if (static_cast<double>(free.size()) <= maxShare * n || free.size() <= 1) return;
        int bestDog = -1;
        Direction bestDir = Direction::Up;
        double bestScore = std::numeric_limits<double>::infinity();
        for (int i : free) {
            Dog& d = level.dogs[static_cast<std::size_t>(i)];
            const Direction was = d.dir;
            for (Direction dir : kDirections) {
                if (dir == was) continue;
                d.dir = dir;
                if (!DogsAhead(level, i).empty()) {
                    const SolveResult s = Solve(level);
                    if (s.solvable) {
                        const double score = std::abs(s.chainDepth - targetDepth) + 0.5 * rng.Uniform();
                        if (score < bestScore) bestScore = score, bestDog = i, bestDir = dir;
                    }
                }
                d.dir = was;
            }
        }
        if (bestDog < 0) return;
        level.dogs[static_cast<std::size_t>(bestDog)].dir = bestDir;
    }
}

Level GeneratePatterned(int number, std::uint64_t seed) {
    const LevelSpec spec = SpecFor(number);
    Rng rng(Mix(seed, number));
    const double progress =
        std::min(1.0, std::max(0.0, (number - 11) / static_cast<double>(kShippedLevels - 11)));
    constexpr int kCandidates = 24;
    std::vector<std::pair<double, Level>> candidates;
    for (int i = 0; i < kCandidates; ++i) {
        Level candidate = BuildPatterned(spec, number, progress, rng);
        if (candidate.dogs.empty()) continue;
        double p = PatternedPenalty(candidate, spec);
        if (WantsLongChains(PatternOfTurn(spec.pattern, number)) && LongestLane(candidate) < 4) p += 20.0;
        candidates.emplace_back(p, std::move(candidate));
    }
    if (candidates.empty())
        throw std::runtime_error("level " + std::to_string(number) + ": no board with " +
                                 std::to_string(spec.dogs) + " dogs fits " + std::to_string(spec.width) +
                                 "x" + std::to_string(spec.height));
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Turning free dogs may stall on a board where every turn closes a cycle; then the next candidate tries.
    Level best;
    double bestShare = 2.0;
    for (std::size_t i = 0; i < std::min<std::size_t>(4, candidates.size()); ++i) {
        Level turned = candidates[i].second;
        TurnFreeDogs(turned, spec.maxFreeShare, spec.targetDepth, rng);
        const double share = FreeShare(turned);
        if (share < bestShare - 1e-9) bestShare = share, best = std::move(turned);
        if (bestShare <= spec.maxFreeShare + 1e-9) break;
    }
    return best;
}

}  // namespace

LevelSpec SpecFor(int number) {
    if (number < 1)
        throw std::invalid_argument("SpecFor: expected a level number of 1 or more, got " +
                                    std::to_string(number));
    LevelSpec spec;
    if (number == 1) return spec;  // the tutorial board: 3 x 4, three dogs, one holding up another
    spec.pattern = PatternFor(number);
    spec.breather = IsBreather(number);
    if (number <= 10) {
        // One step at a time: each board and each dog count new.
        static constexpr int kEarly[9][3] = {{3, 5, 4}, {4, 4, 5},  {4, 5, 6},  {3, 6, 7}, {4, 6, 8},
                                             {5, 5, 9}, {5, 6, 10}, {4, 7, 11}, {5, 7, 12}};
        const auto& e = kEarly[number - 2];
        spec.width = e[0];
        spec.height = e[1];
        spec.dogs = e[2];
        spec.targetDepth = 2 + (number >= 5) + (number >= 8);
        spec.maxFreeShare = 0.6;
        return spec;
    }
    const double u = std::min(1.0, (number - 11) / static_cast<double>(kShippedLevels - 11));
    const Pattern p = spec.pattern;
    if (spec.breather) {
        spec.width = 5;
        spec.height = 7;
    } else if (number <= 15) {
        spec.width = 5, spec.height = 7;
    } else if (number <= 25) {
        spec.width = 5, spec.height = 8;
    } else if (IsTall(p)) {
        spec.width = 5, spec.height = 10;
    } else if (IsWide(p)) {
        spec.width = 6, spec.height = 7;
    } else if (number <= 50) {
        spec.width = 6, spec.height = 8;
    } else {
        spec.width = 6, spec.height = 9;
    }
    const int cells = spec.width * spec.height;
    // Within a block the levels climb a little, so a block opens gentler than it closes.
    const double inBlock = ((number - 1) % kPatternBlock) / static_cast<double>(kPatternBlock - 1);
    // Smaller boards are packed a little tighter, so a tall or wide block is not a step back.
    const double density =
        (0.34 + 0.22 * std::pow(u, 0.8)) * std::pow(54.0 / cells, 0.35) * (0.92 + 0.12 * inBlock);
    spec.dogs = static_cast<int>(std::lround(std::min(0.66, density) * cells));
    spec.targetDepth = 3 + static_cast<int>(std::lround(6.0 * std::pow(u, 0.8) + 2.0 * inBlock)) +
                       (WantsLongChains(p) ? 2 : 0);
    spec.maxFreeShare = WantsFewFree(PatternOfTurn(p, number)) ? 0.18 : 0.42 - 0.2 * u;
    // Wide boards hold fewer cells; longer chains and fewer free dogs keep their blocks on the climb.
    if (p == Pattern::Finale) spec.targetDepth += 1;
    if (IsWide(p)) spec.targetDepth += 2;
    if (IsWide(p)) spec.maxFreeShare -= 0.12;
    // Few free dogs make a board hard on their own; a few dogs fewer keep that block from towering.
    if (WantsFewFree(PatternOfTurn(p, number))) spec.dogs = static_cast<int>(std::lround(spec.dogs * 0.9));
    if (spec.breather) {
        spec.dogs = std::max(8, static_cast<int>(std::lround(spec.dogs * 0.55)));
        spec.targetDepth = 3;
        spec.maxFreeShare = 0.6;
        spec.pattern = Pattern::Intro;
    }
    return spec;
}

Level GenerateLevel(int number, std::uint64_t seed) {
    if (number == 1) return TutorialLevel();
    return GeneratePatterned(number, seed);  // its spec refuses numbers below 1
}

std::vector<Level> GenerateLevels(int count, std::uint64_t seed) {
    if (count < 1)
        throw std::invalid_argument("GenerateLevels: expected a level count of 1 or more, got " +
                                    std::to_string(count));
    std::vector<Level> levels;
    levels.reserve(static_cast<std::size_t>(count));
    for (int n = 1; n <= count; ++n) levels.push_back(GenerateLevel(n, seed));
    return levels;
}

}  // namespace game
