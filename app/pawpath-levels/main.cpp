// pawpath-levels: generates the level scenes, and solves or validates level scene files.
#include <cstdint>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "game/board/LevelCatalog.h"
#include "game/board/LevelCurve.h"
#include "game/board/LevelGenerator.h"
#include "game/board/LevelSolver.h"
#include "game/dogs/LevelDogData.h"

namespace {

// Good reports go to standard output and bad ones to standard error, so a script can keep the
// failures apart. The result serves as the exit code: 0 when no report is bad, which includes an
// empty list, otherwise 1.
int PrintReports(const std::vector<game::LevelReport>& reports) {
    int bad = 0;
    for (const game::LevelReport& r : reports) {
        if (r.ok()) {
            std::cout << game::FormatReport(r) << "\n";
        } else {
            ++bad;
            std::cerr << game::FormatReport(r) << "\n";
        }
    }
    std::cout << fmt::format("{} levels, {} with problems\n", reports.size(), bad);
    return bad == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Pawpath level generator and solver"};
    // Exactly one subcommand must be given, so the code after the generate and solve branches
    // below can take validate for granted.
    app.require_subcommand(1);

    int count = game::kShippedLevels;
    std::uint64_t seed = game::kDefaultSeed;
    std::string out = "content/levels";
    CLI::App* generate = app.add_subcommand("generate", "write the level scenes and the level list");
    generate->add_option("--count", count, "number of levels")->check(CLI::Range(1, 10000));
    generate->add_option("--seed", seed, "generator seed");
    generate->add_option("--out", out, "output folder (the content folder's levels/)");

    std::vector<std::string> files;
    CLI::App* solve = app.add_subcommand("solve", "solve level scene files");
    solve->add_option("files", files, "level scene files")->required();

    std::string content = "content";
    CLI::App* validate = app.add_subcommand(
        "validate", "solve every level of the content folder's level list and check its dogs' scene data");
    validate->add_option("--content", content, "content folder");
    std::string plot;
    validate->add_option("--plot", plot, "also write the curve as a PNG plot to this file");

    // The macro returns from main with the parser's exit code on a malformed command line or a
    // help request.
    CLI11_PARSE(app, argc, argv);

    try {
        if (*generate) {
            const std::vector<game::Level> levels = game::GenerateLevels(count, seed);
            // Every board is solved before anything is written, so an unsolvable one leaves the
            // output folder as it was. Levels are numbered from 1 in the message: index 0 is
            // reported as level 1.
            for (std::size_t i = 0; i < levels.size(); ++i) {
                const game::SolveResult s = game::Solve(levels[i]);
                if (!s.solvable) {
                    std::cerr << fmt::format("level {}: generated board is not solvable\n", i + 1);
                    return 1;
                }
            }
            game::WriteLevels(levels, out);
            std::cout << fmt::format("{} levels written to {} (seed {})\n", levels.size(), out, seed);
            return 0;
        }
        if (*solve) {
            std::vector<game::LevelReport> reports;
            for (const std::string& f : files) reports.push_back(game::CheckLevelFile(f, f));
            return PrintReports(reports);
        }
        std::vector<game::LevelReport> reports = game::ValidateLevelList(content);
        // Runs before the reports are printed and counted, so that whatever it records in them
        // still affects the status.
        game::LevelDogData(content).CheckReports(reports);
        int status = PrintReports(reports);
        std::cout << "\n" << game::CurveTable(reports);
        // The curve rules look at the list as a whole, so their problems are kept apart from the
        // per-level count that PrintReports returns.
        const std::vector<std::string> problems = game::CheckCurve(reports);
        for (const std::string& p : problems) std::cerr << "curve: " << p << "\n";
        std::cout << fmt::format("curve: {} levels, {} rule problems (docs/levels.md)\n", reports.size(),
                                 problems.size());
        // The plot is written even when levels or curve rules have failed; if writing it throws,
        // the catch below turns that into exit code 1.
        if (!plot.empty()) {
            game::WriteCurvePlot(reports, plot);
            std::cout << fmt::format("curve plot written to {}\n", plot);
        }
        // Either kind of trouble fails the run: a curve problem gives 1 even when status is 0, and
        // without one the reports' own status stands.
        return problems.empty() ? status : 1;
    } catch (const std::exception& e) {
        std::cerr << "pawpath-levels: " << e.what() << "\n";
        return 1;
    }
}
