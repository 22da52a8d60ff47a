/*
 * Loads the level list from the content folder and holds it to the rules for a playable, steadily
 * harder game. Validation runs first, and only levels that pass are loaded for the curve check.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/levels/LevelCatalog.h"
#include "game/levels/LevelScene.h"
#include "levels_checks.h"

namespace game {
namespace {

std::string ContentDir() {
    const char* env = std::getenv("PAWPATH_SOURCE_DIR");
    // An unset or empty environment variable falls back to the path compiled in.
    return (std::filesystem::path(env && *env ? env : PAWPATH_SOURCE_DIR) / "content").string();
}

// Guards the shipped content: every listed level loads, is solvable and keeps the list's order and rules.
TEST(ShippedLevels, EveryListedLevelIsSolvable) {
    const std::vector<LevelReport> reports = ValidateLevelList(ContentDir());
    ASSERT_GE(reports.size(), 60u);
    for (const LevelReport& r : reports) EXPECT_TRUE(r.ok()) << FormatReport(r);
}

TEST(ShippedLevels, DifficultyRisesOverTheList) {
    const std::vector<LevelReport> reports = ValidateLevelList(ContentDir());
    std::vector<Level> levels;
    for (const LevelReport& r : reports) {
        // Fatal, so a level that failed validation is reported and not loaded.
        ASSERT_TRUE(r.ok()) << FormatReport(r);
        levels.push_back(
            LoadLevelScene((std::filesystem::path(ContentDir()) / r.file).string(), r.file).level);
    }
    ExpectPlayableCurve(levels);
}

}  // namespace
}  // namespace game
