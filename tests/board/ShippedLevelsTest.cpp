#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/board/LevelCatalog.h"
#include "game/board/LevelCurve.h"
#include "game/board/LevelPlan.h"

namespace game {
namespace {

std::string ContentDir() {
    const char* env = std::getenv("PAWPATH_SOURCE_DIR");
    return (std::filesystem::path(env && *env ? env : PAWPATH_SOURCE_DIR) / "content").string();
}

// Guards the shipped content: every listed level loads, is solvable, keeps the list's order and rules, and
// the list as a whole is on the curve. One pass over the 240 files.
TEST(ShippedLevels, EveryListedLevelIsSolvableAndOnTheCurve) {
    const std::vector<LevelReport> reports = ValidateLevelList(ContentDir());
    ASSERT_EQ(reports.size(), static_cast<std::size_t>(kShippedLevels));
    for (const LevelReport& r : reports) EXPECT_TRUE(r.ok()) << FormatReport(r);
    for (const std::string& p : CheckCurve(reports)) ADD_FAILURE() << p;
}

}  // namespace
}  // namespace game
